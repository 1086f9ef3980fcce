/*
 * Builds the bottom panel of the order windows in its constructor and keeps pointers to the
 * widgets it later writes into. There is a form of five value labels, two read-only note boxes
 * that share the spare width equally, the totals group and a column of buttons that ends in a
 * stretch. DipGoster and ToplamGoster only put text into those stored widgets. dugmeEkle relies on
 * the stretch staying the last item of the button column, so it can slot new buttons above it.
 */
#include "account/siparisdippaneli.h"

#include "account/ayrintietiketi.h"
#include "account/siparisdip.h"
#include "session/formats.h"
#include "ui/erisilebilirlik.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorava {

namespace {

// Puts one read-only note box into a group box and names it after the group's title. It also sets
// a small-margin layout on the group, so call it once per group.
QPlainTextEdit *notKutusu(QGroupBox *grup, const char *objectName)
{
    auto *kutu = new QPlainTextEdit(grup);
    kutu->setObjectName(QString::fromLatin1(objectName));
    // Only shown: the notes are the dealer's and the distributor's, not to be edited here. A
    // note is plain text, whatever markup it carries.
    kutu->setReadOnly(true);
    // Keyboard selection is added to mouse selection so a keyboard user can still select and copy
    // a note that cannot be edited.
    kutu->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Tab leaves the box instead of typing a tab character, so the tab chain set in the
    // constructor can move past the notes.
    kutu->setTabChangesFocus(true);
    // As tall as the groups beside it: the lines above get the room.
    kutu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // With the Ignored vertical policy the box asks for no height of its own, and this minimum
    // keeps a few lines visible.
    kutu->setMinimumHeight(60);
    girdiyiAdlandir(kutu, grup->title());
    auto *satir = new QVBoxLayout(grup);
    satir->setContentsMargins(4, 4, 4, 4);
    satir->addWidget(kutu);
    return kutu;
}

} // namespace

SiparisDipPaneli::SiparisDipPaneli(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SiparisDipPaneli"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    auto *bilgiler = new QGroupBox(QStringLiteral("Sipariş Bilgileri"), this);
    bilgiler->setObjectName(QStringLiteral("SiparisBilgileri"));
    auto *bilgiSatirlari = new QFormLayout(bilgiler);
    // Creates a value label through degerEtiketi and stores it in the member passed by reference.
    // It then adds a caption label, set as its buddy, on the same form row.
    auto bilgiSatiri = [&](const QString &caption, QLabel *&label, const char *name) {
        label = degerEtiketi(bilgiler, name, caption);
        // The server's words, shown as written: markup in them is not drawn.
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(160);
        auto *baslik = new QLabel(caption, bilgiler);
        baslik->setBuddy(label);
        bilgiSatirlari->addRow(baslik, label);
    };
    bilgiSatiri(QStringLiteral("Sipariş Durumu:"), _sipdurun, "_sipdurun");
    bilgiSatiri(QStringLiteral("Teslim Cinsi:"), _teslimcinsi, "_teslimcinsi");
    bilgiSatiri(QStringLiteral("Kargo Cinsi:"), _kargocinsi, "_kargocinsi");
    bilgiSatiri(QStringLiteral("Kargo:"), _kargo, "_kargo");
    bilgiSatiri(QStringLiteral("Veren:"), _veren, "_veren");
    row->addWidget(bilgiler);

    auto *sizinGrubu = new QGroupBox(QStringLiteral("Mesajınız:"), this);
    _sizin = notKutusu(sizinGrubu, "_sizin");
    // Both note groups get stretch 1 and everything else 0, so only the notes grow, and equally,
    // when the panel widens.
    row->addWidget(sizinGrubu, 1);
    auto *bizimGrubu = new QGroupBox(QStringLiteral("Siparişi Alanın Notu:"), this);
    _bizim = notKutusu(bizimGrubu, "_bizim");
    row->addWidget(bizimGrubu, 1);

    // The totals group holds the five total labels that ToplamGoster later fills.
    auto *tutar = tutarGrubuKur(this, {aratoplaml, indiriml, nettutarl, vergil, geneltoplaml});
    row->addWidget(tutar);

    // Kept in a member so dugmeEkle can add buttons to the same column later.
    auto *dugmeler = m_dugmeler = new QVBoxLayout;
    m_kapatDugmesi = new QPushButton(QStringLiteral("Kapat"), this);
    m_kapatDugmesi->setObjectName(QStringLiteral("Button1"));
    m_excelDugmesi = new QPushButton(QStringLiteral("Excel Kaydet"), this);
    m_excelDugmesi->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {m_kapatDugmesi, m_excelDugmesi}) {
        // Without auto-default, focusing either button does not make it the dialog default, so
        // Enter does not press it.
        b->setAutoDefault(false);
        b->setMinimumSize(120, 36);
        dugmeler->addWidget(b);
    }
    // This stretch must stay the last item: dugmeEkle inserts at count() - 1, just above it.
    dugmeler->addStretch(1);
    row->addLayout(dugmeler);

    setTabOrder(_sizin, _bizim);
    setTabOrder(_bizim, m_kapatDugmesi);
    setTabOrder(m_kapatDugmesi, m_excelDugmesi);
}

QPushButton *SiparisDipPaneli::dugmeEkle(const QString &text, const char *name)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setMinimumSize(120, 36);
    // Under the others, above the stretch that keeps them at the top.
    m_dugmeler->insertWidget(m_dugmeler->count() - 1, b);
    // The added button follows Excel Kaydet in the tab order.
    setTabOrder(m_excelDugmesi, b);
    return b;
}

void SiparisDipPaneli::DipGoster(const TSiparisDipAyrinti &dip, bool saticiNotuyla)
{
    degerYaz(_sipdurun, dip.Durumu);
    degerYaz(_teslimcinsi, dip.TeslimCinsi);
    degerYaz(_kargocinsi, dip.KargoCinsi);
    degerYaz(_kargo, dip.Kargo);
    degerYaz(_veren, dip.Veren);
    _sizin->setPlainText(dip.SizinMesaj);
    // Without saticiNotuyla the distributor's note is shown as received. With it, BizimMesajMetni
    // adds the salesperson's note under a separator line, but only when that note is not blank.
    _bizim->setPlainText(saticiNotuyla ? BizimMesajMetni(dip) : dip.BizimMesaj);
}

void SiparisDipPaneli::ToplamGoster(const SepetToplami &toplam)
{
    // All five totals are formatted in one call with kMoneyFormat2; the labels only receive the
    // finished texts.
    const SepetToplamMetni metin = SepetToplamMetinleri(toplam, kMoneyFormat2);
    degerYaz(aratoplaml, metin.toplam);
    degerYaz(indiriml, metin.indirim);
    degerYaz(nettutarl, metin.net);
    degerYaz(vergil, metin.vergi);
    degerYaz(geneltoplaml, metin.genel);
}

} // namespace dorava

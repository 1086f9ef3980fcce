/*
 * Builds the order-lists window and keeps it in step with the user's list store. The left list
 * shows each list, with its id and plain name kept in item data, and the right table shows the
 * chosen list's lines from m_kalemler. Each change (a cell edit, removed rows, a list made,
 * renamed, copied, deleted or imported) goes to the store first. The window is then rebuilt from
 * the store with listeleriOku, so the store, not the table, is what counts. m_dolduruluyor is
 * raised while the code itself fills the list or table, so the change signals this sets off
 * neither reload nor save.
 */
#include "quickorder/siparislisteleri.h"

#include "quickorder/siparislistesi.h"
#include "session/formats.h"
#include "ui/erisilebilirlik.h"
#include "ui/errorreport.h"
#include "ui/mesajgoster.h"
#include "ui/pencere.h"

#include <QEvent>
#include <QFileInfo>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace dorava {

namespace {

// Column indexes of the lines table, in the order kur() sets the header labels.
enum Sutun { kKod = 0, kMiktar = 1, kNot = 2 };

// Returns an empty string when the dialog is cancelled or nothing is picked; in open mode only an
// existing file can be chosen.
QString dosyaSor(QWidget *sahip, QFileDialog::AcceptMode kip, const QString &filtre)
{
    QFileDialog dialog(sahip);
    dialog.setAcceptMode(kip);
    dialog.setFileMode(kip == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                      : QFileDialog::ExistingFile);
    dialog.setNameFilter(filtre);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(kip == QFileDialog::AcceptSave ? QStringLiteral("Farklı Kaydet")
                                                         : QStringLiteral("Liste Dosyası Aç"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    QString dosya = dialog.selectedFiles().constFirst();
    // A name typed without an extension is saved as the filter chosen says.
    if (kip == QFileDialog::AcceptSave && QFileInfo(dosya).suffix().isEmpty())
        dosya += dialog.selectedNameFilter().contains(QStringLiteral("xlsx"))
                     ? QStringLiteral(".xlsx")
                     : QStringLiteral(".csv");
    return dosya;
}

QPushButton *dugme(QWidget *sahip, const QString &metin, const char *ad)
{
    auto *b = new QPushButton(metin, sahip);
    b->setObjectName(QString::fromLatin1(ad));
    return b;
}

// The cast drops any fraction toward zero: 2.0 shows as "2", 2.7 as "2". Plain digits without
// grouping, so a whole value reads back through MiktarOku to the same number.
QString miktarMetni(double miktar)
{
    return QString::number(qint64(miktar));
}

} // namespace

Tsiparislisteleri::Tsiparislisteleri(const QString &kullanici, QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("siparislisteleri"));
    setWindowTitle(QStringLiteral("Sipariş Listeleri"));
    resize(900, 560);
    kur();
    // The store is made after kur(), so dugmeleriAyarla must cope with a null m_depo;
    // listeleriOku(0) then selects the first list, if any.
    m_depo = std::make_unique<ListeDeposu>(ListeDeposu::varsayilanDosya(), kullanici);
    listeleriOku(0);
    dugmeleriAyarla();
}

Tsiparislisteleri::~Tsiparislisteleri() = default;

void Tsiparislisteleri::kur()
{
    auto *kok = new QVBoxLayout(this);
    auto *govde = new QHBoxLayout;
    kok->addLayout(govde, 1);

    auto *sol = new QVBoxLayout;
    auto *listelerBasligi = new QLabel(QStringLiteral("Listeler"), this);
    m_listeler = new QListWidget(this);
    m_listeler->setObjectName(QStringLiteral("listelerliste"));
    girdiyiAdlandir(m_listeler, listelerBasligi);
    sol->addWidget(listelerBasligi);
    sol->addWidget(m_listeler, 1);
    auto *listeDugmeleri = new QHBoxLayout;
    m_yeni = dugme(this, QStringLiteral("Yeni Liste"), "yenitus");
    m_ad = dugme(this, QStringLiteral("Yeniden Adlandır"), "adtus");
    m_kopyala = dugme(this, QStringLiteral("Kopyala"), "kopyalatus");
    m_sil = dugme(this, QStringLiteral("Sil"), "siltus");
    for (QPushButton *b : {m_yeni, m_ad, m_kopyala, m_sil})
        listeDugmeleri->addWidget(b);
    sol->addLayout(listeDugmeleri);
    govde->addLayout(sol, 2);

    auto *sag = new QVBoxLayout;
    auto *tabloBasligi = new QLabel(QStringLiteral("Liste Satırları"), this);
    m_tablo = new QTableWidget(0, 3, this);
    m_tablo->setObjectName(QStringLiteral("kalemtablo"));
    m_tablo->setHorizontalHeaderLabels(
        {QStringLiteral("Parça No"), QStringLiteral("Adet"), QStringLiteral("Not")});
    m_tablo->horizontalHeader()->setSectionResizeMode(kNot, QHeaderView::Stretch);
    m_tablo->setColumnWidth(kKod, 200);
    m_tablo->setColumnWidth(kMiktar, 70);
    m_tablo->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tablo->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    girdiyiAdlandir(m_tablo, tabloBasligi);
    sag->addWidget(tabloBasligi);
    sag->addWidget(m_tablo, 1);
    auto *satirDugmeleri = new QHBoxLayout;
    m_satirEkle = dugme(this, QStringLiteral("Satır Ekle"), "satirekletus");
    m_satirSil = dugme(this, QStringLiteral("Satır Sil"), "satirsiltus");
    m_ice = dugme(this, QStringLiteral("İçe Aktar..."), "icetus");
    m_disa = dugme(this, QStringLiteral("Dışa Aktar..."), "disatus");
    for (QPushButton *b : {m_satirEkle, m_satirSil, m_ice, m_disa})
        satirDugmeleri->addWidget(b);
    satirDugmeleri->addStretch();
    sag->addLayout(satirDugmeleri);
    govde->addLayout(sag, 3);

    auto *alt = new QHBoxLayout;
    m_yukle = dugme(this, QStringLiteral("Sepete Yükle"), "sepeteyukletus");
    m_yukle->setToolTip(QStringLiteral("Satırları Hızlı Sipariş ile denetleyip sepete ekle"));
    auto *kapat = dugme(this, QStringLiteral("Kapat"), "kapattus");
    alt->addStretch();
    alt->addWidget(m_yukle);
    alt->addWidget(kapat);
    kok->addLayout(alt);

    connect(m_listeler, &QListWidget::currentRowChanged, this, [this] {
        if (!m_dolduruluyor)
            kalemleriGoster();
    });
    connect(m_tablo, &QTableWidget::itemChanged, this, &Tsiparislisteleri::hucreDegisti);
    connect(m_tablo, &QTableWidget::itemSelectionChanged, this, &Tsiparislisteleri::dugmeleriAyarla);
    connect(m_yeni, &QPushButton::clicked, this, &Tsiparislisteleri::yeniListe);
    connect(m_ad, &QPushButton::clicked, this, &Tsiparislisteleri::yenidenAdlandir);
    connect(m_kopyala, &QPushButton::clicked, this, &Tsiparislisteleri::kopyala);
    connect(m_sil, &QPushButton::clicked, this, &Tsiparislisteleri::sil);
    connect(m_satirEkle, &QPushButton::clicked, this, &Tsiparislisteleri::satirEkle);
    connect(m_satirSil, &QPushButton::clicked, this, &Tsiparislisteleri::satirSil);
    connect(m_ice, &QPushButton::clicked, this, &Tsiparislisteleri::iceAktar);
    connect(m_disa, &QPushButton::clicked, this, &Tsiparislisteleri::disaAktar);
    connect(m_yukle, &QPushButton::clicked, this, &Tsiparislisteleri::sepeteYukleTiklandi);
    connect(kapat, &QPushButton::clicked, this, &QDialog::accept);
}

bool Tsiparislisteleri::event(QEvent *e)
{
    // Another copy of the program may have changed the lists meanwhile; an open editor keeps
    // what the user is typing.
    if (e->type() == QEvent::WindowActivate && m_depo && m_depo->acik()) {
        // An inline cell editor is a QLineEdit under the table's viewport; a visible one means an
        // edit in progress that a reload would throw away.
        const QList<QLineEdit *> editorler = m_tablo->viewport()->findChildren<QLineEdit *>();
        const bool duzenleniyor = std::any_of(editorler.begin(), editorler.end(),
                                              [](const QLineEdit *e) { return e->isVisible(); });
        if (!duzenleniyor)
            listeleriOku(seciliListe());
    }
    return QDialog::event(e);
}

qint64 Tsiparislisteleri::seciliListe() const
{
    const QListWidgetItem *i = m_listeler->currentItem();
    // listeleriOku keeps the id in the item's UserRole data; no current item gives 0, which the
    // callers read as no list.
    return i ? i->data(Qt::UserRole).toLongLong() : 0;
}

void Tsiparislisteleri::listeyiSec(qint64 id)
{
    listeleriOku(id);
}

void Tsiparislisteleri::listeleriOku(qint64 secilecek)
{
    // Told once per window, although this runs again on each activation.
    if (!m_depo->acilisNotu().isEmpty() && !m_notSoylendi) {
        m_notSoylendi = true;
        MesajGoster(m_depo->acilisNotu(), mtWarning, {mbOK}, mbOK);
    }
    // With no store open, both panes are emptied and nothing else is changed.
    if (!m_depo->acik()) {
        m_listeler->clear();
        m_tablo->setRowCount(0);
        return;
    }
    // Raised while the list widget is cleared and refilled, so the currentRowChanged each step
    // fires does not load lines midway; kalemleriGoster runs once at the end instead.
    m_dolduruluyor = true;
    m_listeler->clear();
    int secilecekSatir = -1;
    for (const ListeBasligi &l : m_depo->listeler()) {
        auto *i = new QListWidgetItem(QStringLiteral("%1 (%2 satır)").arg(l.ad).arg(l.kalemSayisi),
                                      m_listeler);
        i->setSizeHint(QSize(0, m_listeler->fontMetrics().height() + 10));
        i->setData(Qt::UserRole, l.id);
        // The plain name, apart from the display text that carries the line count; rename, copy
        // and delete read it from here.
        i->setData(Qt::UserRole + 1, l.ad);
        if (l.id == secilecek)
            secilecekSatir = m_listeler->count() - 1;
    }
    // The list with id secilecek if it is still there; an id matching no list, such as 0 after a
    // delete, falls back to the first row, or to none when there are no lists.
    m_listeler->setCurrentRow(secilecekSatir >= 0 ? secilecekSatir
                                                  : (m_listeler->count() ? 0 : -1));
    m_dolduruluyor = false;
    kalemleriGoster();
}

void Tsiparislisteleri::kalemleriGoster()
{
    // m_kalemler is reloaded from the store for the current list, so it holds the saved lines, not
    // the table's edits.
    m_kalemler.clear();
    if (const qint64 id = seciliListe()) {
        if (const auto liste = m_depo->liste(id))
            m_kalemler = liste->kalemler;
    }
    // Raised so that the setItem calls below do not reach hucreDegisti and save the lines back
    // while they are being shown.
    m_dolduruluyor = true;
    m_tablo->setRowCount(int(m_kalemler.size()));
    for (int r = 0; r < m_kalemler.size(); ++r) {
        const ListeKalemi &k = m_kalemler[r];
        m_tablo->setItem(r, kKod, new QTableWidgetItem(k.kod));
        auto *miktar = new QTableWidgetItem(miktarMetni(k.miktar));
        miktar->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_tablo->setItem(r, kMiktar, miktar);
        m_tablo->setItem(r, kNot, new QTableWidgetItem(k.not_));
    }
    m_dolduruluyor = false;
    dugmeleriAyarla();
}

// New and import need only an open store. The other list and line actions need a chosen list; line
// removal also needs a selected cell, and Sepete Yükle needs saved lines.
void Tsiparislisteleri::dugmeleriAyarla()
{
    const bool acik = m_depo && m_depo->acik();
    const bool secili = acik && seciliListe() != 0;
    m_yeni->setEnabled(acik);
    m_ice->setEnabled(acik);
    for (QPushButton *b : {m_ad, m_kopyala, m_sil, m_satirEkle, m_disa})
        b->setEnabled(secili);
    m_satirSil->setEnabled(secili && !m_tablo->selectedItems().isEmpty());
    m_yukle->setEnabled(secili && !m_kalemler.isEmpty());
    m_tablo->setEnabled(secili);
}

QList<ListeKalemi> Tsiparislisteleri::tablodakiKalemler(QString *hata) const
{
    QList<ListeKalemi> out;
    for (int r = 0; r < m_tablo->rowCount(); ++r) {
        auto metin = [&](int c) {
            const QTableWidgetItem *i = m_tablo->item(r, c);
            return i ? i->text().trimmed() : QString();
        };
        ListeKalemi k;
        k.kod = metin(kKod);
        k.not_ = metin(kNot);
        QString miktarHatasi;
        // A missing quantity cell reads as empty text and fails as "Miktar yok". The first bad
        // quantity stops the read with an empty list; on the third row the text begins "3. satır:
        // ".
        if (!MiktarOku(metin(kMiktar), &k.miktar, &miktarHatasi)) {
            if (hata)
                *hata = QStringLiteral("%1. satır: %2").arg(r + 1).arg(miktarHatasi);
            return {};
        }
        out.append(k);
    }
    // Once every quantity has been read, the whole set goes through kalemleriDenetle. Its text
    // goes into hata, which may be null; callers take an empty text as success.
    if (hata)
        *hata = kalemleriDenetle(out);
    return out;
}

bool Tsiparislisteleri::kaydet(const QList<ListeKalemi> &kalemler)
{
    // The table's lines are written to the chosen list. On refusal the table is redrawn from the
    // store, dropping the refused edit.
    const QString hata = m_depo->kalemleriYaz(seciliListe(), kalemler);
    if (!hata.isEmpty()) {
        ReportError(hata);
        kalemleriGoster(); // what the store holds
        return false;
    }
    m_kalemler = kalemler;
    // Re-read so that the line count in the left list follows the write.
    listeleriOku(seciliListe());
    return true;
}

void Tsiparislisteleri::hucreDegisti(QTableWidgetItem *hucre)
{
    if (m_dolduruluyor || !hucre)
        return;
    // A new line is saved once it has a code; until then it only stands in the table.
    const QTableWidgetItem *kod = m_tablo->item(hucre->row(), kKod);
    if (!kod || kod->text().trimmed().isEmpty())
        return;
    QString hata;
    // Every row is read and saved together, not just the edited one. One bad cell anywhere blocks
    // the save, and the redraw below discards the unsaved edits.
    const QList<ListeKalemi> kalemler = tablodakiKalemler(&hata);
    if (!hata.isEmpty()) {
        MesajGoster(hata, mtWarning, {mbOK}, mbOK);
        kalemleriGoster();
        return;
    }
    kaydet(kalemler);
}

// Empty on cancel or when only blanks were typed; the callers then do nothing.
QString Tsiparislisteleri::adSor(const QString &baslik, const QString &onerilen)
{
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("listeadisor"));
    dialog.setWindowTitle(baslik);
    dialog.setLabelText(QStringLiteral("Liste Adı:"));
    dialog.setTextValue(onerilen);
    dialog.setOkButtonText(QStringLiteral("Tamam"));
    dialog.setCancelButtonText(QStringLiteral("İptal"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue().trimmed();
}

void Tsiparislisteleri::yeniListe()
{
    // bosAd suggests a name built from "Yeni Liste". The list is made with no lines and selected
    // by the id the store returns.
    const QString ad = adSor(QStringLiteral("Yeni Liste"), m_depo->bosAd(QStringLiteral("Yeni Liste")));
    if (ad.isEmpty())
        return;
    qint64 id = 0;
    if (const QString hata = m_depo->olustur(ad, {}, &id); !hata.isEmpty()) {
        ReportError(hata);
        return;
    }
    listeleriOku(id);
}

void Tsiparislisteleri::yenidenAdlandir()
{
    const QListWidgetItem *i = m_listeler->currentItem();
    if (!i)
        return;
    // The id is taken before the name dialog. The lists are re-read whether or not the rename was
    // refused, so the left side shows the store's names.
    const qint64 id = seciliListe();
    const QString ad = adSor(QStringLiteral("Yeniden Adlandır"), i->data(Qt::UserRole + 1).toString());
    if (ad.isEmpty())
        return;
    if (const QString hata = m_depo->yenidenAdlandir(id, ad); !hata.isEmpty())
        ReportError(hata);
    listeleriOku(id);
}

void Tsiparislisteleri::kopyala()
{
    const QListWidgetItem *i = m_listeler->currentItem();
    if (!i)
        return;
    // The suggested name comes from bosAd on the source list's plain name; the copy is selected by
    // its new id.
    const QString ad =
        adSor(QStringLiteral("Kopyala"), m_depo->bosAd(i->data(Qt::UserRole + 1).toString()));
    if (ad.isEmpty())
        return;
    qint64 id = 0;
    if (const QString hata = m_depo->kopyala(seciliListe(), ad, &id); !hata.isEmpty()) {
        ReportError(hata);
        return;
    }
    listeleriOku(id);
}

void Tsiparislisteleri::sil()
{
    const QListWidgetItem *i = m_listeler->currentItem();
    if (!i)
        return;
    const QString ad = i->data(Qt::UserRole + 1).toString();
    // Nothing is deleted unless the answer is mrYes; No is the default button.
    if (MesajGoster(QStringLiteral("\"%1\" listesi silinsin mi?").arg(ad), mtConfirmation,
                    {mbYes, mbNo}, mbNo) != mrYes)
        return;
    if (const QString hata = m_depo->sil(seciliListe()); !hata.isEmpty())
        ReportError(hata);
    // 0 matches no list, so the first remaining list is selected.
    listeleriOku(0);
}

void Tsiparislisteleri::satirEkle()
{
    const int r = m_tablo->rowCount();
    // The row is built under m_dolduruluyor so its cells do not reach hucreDegisti. It starts with
    // no code and a quantity of 1, and it is saved only once a code is typed into the editor
    // opened below.
    m_dolduruluyor = true;
    m_tablo->insertRow(r);
    m_tablo->setItem(r, kKod, new QTableWidgetItem);
    auto *miktar = new QTableWidgetItem(QStringLiteral("1"));
    miktar->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_tablo->setItem(r, kMiktar, miktar);
    m_tablo->setItem(r, kNot, new QTableWidgetItem);
    m_dolduruluyor = false;
    m_tablo->setCurrentCell(r, kKod);
    m_tablo->setFocus();
    m_tablo->editItem(m_tablo->item(r, kKod));
}

void Tsiparislisteleri::satirSil()
{
    QList<int> satirlar;
    for (const QModelIndex &i : m_tablo->selectionModel()->selectedRows())
        satirlar.append(i.row());
    if (satirlar.isEmpty())
        return;
    // Rows are removed from the highest index down so that earlier removals do not shift the rows
    // still to go: rows 1 and 4 go as 4, then 1.
    std::sort(satirlar.begin(), satirlar.end(), std::greater<>());
    m_dolduruluyor = true;
    for (int r : satirlar)
        m_tablo->removeRow(r);
    m_dolduruluyor = false;
    QString hata;
    QList<ListeKalemi> kalemler = tablodakiKalemler(&hata);
    if (!hata.isEmpty()) {
        // A line not yet complete went with the others; what the store holds stays the truth.
        MesajGoster(hata, mtWarning, {mbOK}, mbOK);
        kalemleriGoster();
        return;
    }
    kaydet(kalemler);
}

void Tsiparislisteleri::iceAktar()
{
    const QString dosya = dosyaSor(this, QFileDialog::AcceptOpen,
                                   QStringLiteral("Liste (*.csv *.txt *.xls *.xlsx)"));
    if (dosya.isEmpty())
        return;
    // Gives an error text for a file it cannot read; otherwise the usable lines, plus one text per
    // refused row in uyarilar.
    const ListeOkumasi okunan = listeyiDosyadanOku(dosya);
    if (!okunan.hata.isEmpty()) {
        ReportError(okunan.hata);
        return;
    }
    // A file with no usable line makes no list; the refused rows' texts, if there are any, follow
    // the message.
    if (okunan.kalemler.isEmpty()) {
        MesajGoster(QStringLiteral("Dosyada listeye alınacak satır yok.") +
                        (okunan.uyarilar.isEmpty()
                             ? QString()
                             : QStringLiteral("\r\n") + okunan.uyarilar.join(QStringLiteral("\r\n"))),
                    mtWarning, {mbOK}, mbOK);
        return;
    }
    // The suggestion is the file name without its last extension, passed through bosAd.
    const QString ad = adSor(QStringLiteral("İçe Aktar"), m_depo->bosAd(QFileInfo(dosya).completeBaseName()));
    if (ad.isEmpty())
        return;
    qint64 id = 0;
    if (const QString hata = m_depo->olustur(ad, okunan.kalemler, &id); !hata.isEmpty()) {
        ReportError(hata);
        return;
    }
    listeleriOku(id);
    // Shown after the new list is on screen, with at most 20 texts: 25 refused rows give 20 lines
    // and "… ve 5 satır daha".
    if (!okunan.uyarilar.isEmpty())
        MesajGoster(QStringLiteral("Alınmayan satırlar:\r\n") +
                        okunan.uyarilar.mid(0, 20).join(QStringLiteral("\r\n")) +
                        (okunan.uyarilar.size() > 20
                             ? QStringLiteral("\r\n… ve %1 satır daha").arg(okunan.uyarilar.size() - 20)
                             : QString()),
                    mtWarning, {mbOK}, mbOK);
}

void Tsiparislisteleri::disaAktar()
{
    if (!seciliListe())
        return;
    const QString dosya = dosyaSor(this, QFileDialog::AcceptSave,
                                   QStringLiteral("CSV (*.csv);;Excel (*.xlsx)"));
    if (dosya.isEmpty())
        return;
    // Writes m_kalemler, the lines last saved, so a table row not yet saved (one without a code)
    // is not exported.
    if (const QString hata = listeyiDosyayaYaz(dosya, m_kalemler); !hata.isEmpty())
        ReportError(hata);
}

void Tsiparislisteleri::sepeteYukleTiklandi()
{
    if (m_kalemler.isEmpty())
        return;
    // The saved lines are handed on, not the table; with none, nothing is emitted.
    emit sepeteYukle(m_kalemler);
}

} // namespace dorava

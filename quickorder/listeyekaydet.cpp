/*
 * Saves a set of list lines into the user's order-list store after asking for a list name. An
 * empty set stops at once with a warning, before any store is opened. The default store is opened
 * for the user, and a dialog offers the existing list names in an editable drop-down. The chosen
 * name either finds a stored list, which gets the lines added, or makes a new one. Every outcome,
 * including the store's opening note, goes through MesajGoster or ReportError, and the return
 * value says whether the lines were written.
 */
#include "quickorder/listeyekaydet.h"

#include "ui/erisilebilirlik.h"
#include "ui/errorreport.h"
#include "ui/mesajgoster.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorava {

namespace {

// The dialog: the list's name, typed or picked. Found by its objectName "listeyekaydet"; the name
// by "listeadi".
QString listeAdiSor(QWidget *sahip, const QList<ListeBasligi> &listeler, int kalemSayisi)
{
    // Modal and on the stack: exec() below blocks until Kaydet or İptal, and every widget,
    // parented to the dialog, goes with it on return.
    QDialog dialog(sahip);
    dialog.setObjectName(QStringLiteral("listeyekaydet"));
    dialog.setWindowTitle(QStringLiteral("Listeye Kaydet"));
    auto *duzen = new QVBoxLayout(&dialog);
    auto *aciklama = new QLabel(
        QStringLiteral("%1 satır kaydedilecek. Yeni bir liste adı yazın ya da satırların "
                       "ekleneceği listeyi seçin.")
            .arg(kalemSayisi),
        &dialog);
    aciklama->setWordWrap(true);
    duzen->addWidget(aciklama);
    auto *baslik = new QLabel(QStringLiteral("Liste Adı:"), &dialog);
    auto *ad = new QComboBox(&dialog);
    ad->setObjectName(QStringLiteral("listeadi"));
    ad->setEditable(true);
    ad->setInsertPolicy(QComboBox::NoInsert);
    for (const ListeBasligi &l : listeler)
        ad->addItem(l.ad);
    // NoInsert keeps a typed name out of the drop-down, and index -1 leaves the edit empty, so
    // nothing is chosen until the user types or picks.
    ad->setCurrentIndex(-1);
    ad->lineEdit()->setMaxLength(100);
    girdiyiAdlandir(ad, baslik);
    duzen->addWidget(baslik);
    duzen->addWidget(ad);
    auto *dugmeler = new QDialogButtonBox(&dialog);
    QPushButton *kaydet = dugmeler->addButton(QStringLiteral("Kaydet"), QDialogButtonBox::AcceptRole);
    kaydet->setObjectName(QStringLiteral("kaydet"));
    kaydet->setDefault(true);
    dugmeler->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("iptal"));
    QObject::connect(dugmeler, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(dugmeler, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    duzen->addWidget(dugmeler);
    dialog.resize(420, dialog.sizeHint().height());
    ad->setFocus();
    // Cancel gives an empty name, and so does a name of blanks after trimming; the caller treats
    // both as not saving.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return ad->currentText().trimmed();
}

} // namespace

bool listeyeKaydet(QWidget *sahip, const QString &kullanici, const QList<ListeKalemi> &kalemler)
{
    if (kalemler.isEmpty()) {
        MesajGoster(QStringLiteral("Listeye kaydedilecek satır yok."), mtWarning, {mbOK}, mbOK);
        return false;
    }
    ListeDeposu depo(ListeDeposu::varsayilanDosya(), kullanici);
    // The opening note is shown even when the store opened; only the check below decides whether
    // to go on.
    if (!depo.acilisNotu().isEmpty())
        MesajGoster(depo.acilisNotu(), mtWarning, {mbOK}, mbOK);
    if (!depo.acik()) {
        ReportError(depo.hata());
        return false;
    }
    const QList<ListeBasligi> listeler = depo.listeler();
    const QString ad = listeAdiSor(sahip, listeler, int(kalemler.size()));
    if (ad.isEmpty())
        return false;
    // A non-zero id from bul adds the lines to that list; zero makes a new list under the typed
    // name.
    const qint64 mevcut = depo.bul(ad);
    const QString hata = mevcut ? depo.kalemleriEkle(mevcut, kalemler) : depo.olustur(ad, kalemler);
    if (!hata.isEmpty()) {
        ReportError(hata);
        return false;
    }
    // Read back to name the list as the store holds it; the typed name is used if that read gives
    // nothing.
    const std::optional<KayitliListe> kayitli = depo.liste(mevcut ? mevcut : depo.bul(ad));
    MesajGoster(QStringLiteral("%1 satır \"%2\" listesine kaydedildi.")
                    .arg(kalemler.size())
                    .arg(kayitli ? kayitli->baslik.ad : ad),
                mtInformation, {mbOK}, mbOK);
    return true;
}

} // namespace dorava

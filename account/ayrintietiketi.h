#pragma once
// What the document windows of the account share: labels that show one value under a caption,
// and placing a window in the middle of the window that opened it.

#include <QString>

class QGroupBox;
class QLabel;
class QWidget;

namespace dorava {

// A label for one value, named `objectName`; assistive tools read the value as its name and
// `caption` as its description.
QLabel *degerEtiketi(QWidget *parent, const char *objectName, const QString &caption);
// Shows `value` in `label` (and in its accessible name).
void degerYaz(QLabel *label, const QString &value);

// The labels of the five totals of a document, in the order they are shown.
struct TutarEtiketleri {
    QLabel *&aratoplaml;
    QLabel *&indiriml;
    QLabel *&nettutarl;
    QLabel *&vergil;
    QLabel *&geneltoplaml;
};
// The group "Tutar": "Toplam:", "İndirim Toplam:", "Ara Toplam:", "Vergi:" and the bold
// "Genel Toplam:", each value right-aligned beside its caption; fills `etiketler`.
QGroupBox *tutarGrubuKur(QWidget *parent, TutarEtiketleri etiketler);

} // namespace dorava

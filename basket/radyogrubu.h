#pragma once
// RadyoGrubu: a captioned group of radio buttons filled from a server list, one button per
// entry, each entry carrying its identifier. At most one entry is chosen; "none" is a state of
// its own (ItemIndex -1).

#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

namespace dorava {

class RadyoGrubu : public QGroupBox {
    Q_OBJECT
public:
    explicit RadyoGrubu(const QString &baslik, QWidget *parent = nullptr);

    void temizle();
    // Appends an entry: `metin` shown (as plain text), `kimlik` kept with it.
    void ekle(const QString &metin, int kimlik);
    int sayi() const { return int(m_dugmeler.size()); }

    // The chosen entry's position, -1 when none is chosen.
    int ItemIndex() const;
    void setItemIndex(int index);
    QString secilenMetin() const;
    int secilenKimlik() const; // -1 when none is chosen

signals:
    // The user chose an entry (mouse or keyboard); not emitted for setItemIndex.
    void tiklandi();

private:
    QButtonGroup *m_grup;
    QVBoxLayout *m_duzen;
    QList<QRadioButton *> m_dugmeler;
    QList<int> m_kimlikler;
};

} // namespace dorava

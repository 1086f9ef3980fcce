#pragma once
// The search box with its "Ara" and "Temizle" buttons, as the main window shows them above the
// tabs. The bar says what the user wants by signals and takes requests by slots; a page that
// searches is connected to it by its owner, and neither holds nor looks for the other.

#include <QWidget>

class QToolButton;

namespace dorava {

class AramaKutusu;

class AramaCubugu : public QWidget {
    Q_OBJECT
public:
    explicit AramaCubugu(QWidget *parent = nullptr);

    // The box (objectName "araedit"), "Ara" ("SpeedButton2") and "Temizle" ("SpeedButton1"),
    // for the owner to dress (font, icons) and for tests.
    AramaKutusu *kutu() const { return m_kutu; }
    QToolButton *araDugmesi() const { return m_ara; }
    QToolButton *temizleDugmesi() const { return m_temizle; }

public slots:
    // The keyboard back to the box, its text selected to be typed over.
    void odakla();
    // While a search runs the box is closed, and neither Enter nor the buttons ask again.
    void setAramaSuruyor(bool suruyor);

signals:
    // Enter in the box, or "Ara": the text as the box shows it.
    void aramaIstendi(const QString &metin);
    // "Temizle": the box has been emptied and has the keyboard.
    void temizlendi();

private:
    AramaKutusu *m_kutu = nullptr;
    QToolButton *m_ara = nullptr;
    QToolButton *m_temizle = nullptr;
};

} // namespace dorava

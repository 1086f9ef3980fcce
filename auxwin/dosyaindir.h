#pragma once
// Tdosyaindir: the self-update window. When the server expects another program version, the
// login opens it: it downloads the installer, starts it with "/silent" and ends the program so
// the installer can replace it. There is no way to skip the update here.
//
// Found by its objectName "dosyaindir" (tests, tools).

#include <QDialog>
#include <QUrl>

#include <memory>

class QLabel;
class QNetworkAccessManager;
class QProgressBar;

namespace dorava {

class Tdosyaindir : public QDialog {
    Q_OBJECT
public:
    // The window for server version `_y`, downloading from the configured download host.
    static std::unique_ptr<Tdosyaindir> Yeni(QWidget *AOwner, int _y);
    Tdosyaindir(QWidget *AOwner, int _y, const QUrl &address);
    ~Tdosyaindir() override;

    QLabel *mesajEtiketi = nullptr; // "sLabel1": the new version is being downloaded
    QLabel *bilgi = nullptr;
    QProgressBar *ilerlemeCubugu = nullptr; // "ProgressBar1"
    bool basladi = false;

    QUrl adres() const { return m_address; }
    // Where the installer is saved: the local application-data folder + "DoravaSetup.exe".
    static QString hedefDosya();

public slots:
    void FormActivate();
    // The share downloaded so far, in the info line and the bar.
    void ilerlemeyiGoster(qint64 AContentLength, qint64 AReadCount);
    // The error box, then the program ends.
    void hatayiBildir(const QString &AError);

protected:
    bool event(QEvent *e) override;
    // Esc would reject the window and so skip the update; nothing in this window may.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Ends the program; the window closes as well, so nothing stays behind where the platform
    // only records the exit (tests).
    void bitir();

    QUrl m_address;
    std::unique_ptr<QNetworkAccessManager> m_http;
};

} // namespace dorava

/*
 * Runs the self-update download as soon as the window is first activated. Any old installer is
 * removed, the installer address is fetched while a local event loop keeps the window painting,
 * and the progress signal drives the info line and the bar. The body is saved through QSaveFile,
 * marked executable and started with "/silent", and then the process ends. Each failure on the way
 * shows the error box and ends the process too, and Escape is swallowed, so the window is never
 * left open or skipped.
 */
#include "auxwin/dosyaindir.h"

#include "platform/platform.h"
#include "session/settings.h"
#include "ui/erisilebilirlik.h"
#include "ui/mesajgoster.h"
#include "ui/pencere.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QSaveFile>
#include <QScreen>
#include <QVBoxLayout>

#include <climits>
#include <stdexcept>

namespace dorava {

namespace {

// Qt aborts the transfer when no data has moved for this long, one minute.
constexpr int kTimeoutMs = 60000;

QFont tahoma(int pixelSize, bool bold)
{
    return pikselYaziTipi(QStringLiteral("Tahoma"), pixelSize, bold);
}

} // namespace

// Yeni takes the address from programSettings().installerUrl(); the constructor accepts any
// address it is given.
std::unique_ptr<Tdosyaindir> Tdosyaindir::Yeni(QWidget *AOwner, int _y)
{
    return std::make_unique<Tdosyaindir>(AOwner, _y, programSettings().installerUrl());
}

Tdosyaindir::Tdosyaindir(QWidget *AOwner, int _y, const QUrl &address)
    : QDialog(AOwner, Qt::Tool), m_address(address)
{
    setObjectName(QStringLiteral("dosyaindir"));
    setWindowTitle(QStringLiteral("Dosya İndir"));
    resize(543, 309);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mesajEtiketi = new QLabel(this);
    mesajEtiketi->setObjectName(QStringLiteral("sLabel1"));
    mesajEtiketi->setFont(tahoma(27, false));
    mesajEtiketi->setAlignment(Qt::AlignCenter);
    mesajEtiketi->setWordWrap(true);
    QPalette pal = mesajEtiketi->palette();
    pal.setColor(QPalette::WindowText, QColor(67, 76, 88));
    mesajEtiketi->setPalette(pal);
    // The line joins both versions with a dash: server version 42 and program version 41 read
    // "Version: 42-41".
    mesajEtiketi->setText(
        QStringLiteral("Dorava B2B Programının\r\nYeni versiyonu indirilecektir\r\n"
                       "Lütfen Bekleyiniz...!\r\nVersion: ") +
        QString::number(_y) + QLatin1Char('-') + QString::number(kProgramVersion));
    layout->addWidget(mesajEtiketi, 1);

    auto *panel = new QWidget(this);
    panel->setFixedHeight(58);
    auto *bottom = new QVBoxLayout(panel);
    bilgi = new QLabel(panel);
    bilgi->setObjectName(QStringLiteral("bilgi"));
    degerEtiketiYap(bilgi, QStringLiteral("İndirme durumu"));
    bilgi->setFont(tahoma(13, true));
    ilerlemeCubugu = new QProgressBar(panel);
    ilerlemeCubugu->setObjectName(QStringLiteral("ProgressBar1"));
    girdiyiAdlandir(ilerlemeCubugu, QStringLiteral("İndirme"));
    ilerlemeCubugu->setTextVisible(false);
    bottom->addWidget(bilgi);
    bottom->addWidget(ilerlemeCubugu);
    layout->addWidget(panel);

    ekranOrtasinaAl(this);
}

Tdosyaindir::~Tdosyaindir() = default;

QString Tdosyaindir::hedefDosya()
{
    // An empty application-data folder falls back to the temporary folder; mkpath creates any
    // missing folders before the path is used.
    QString folder = platform().localAppDataFolder();
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    return folder + QStringLiteral("/DoravaSetup.exe");
}

bool Tdosyaindir::event(QEvent *e)
{
    // The base class handles the event first, so the window is already active when the blocking
    // download starts inside FormActivate.
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

void Tdosyaindir::keyPressEvent(QKeyEvent *event)
{
    // Escape is accepted and dropped, so QDialog never sees it and cannot reject the window.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tdosyaindir::FormActivate()
{
    // The flag makes the download run once: closing the error box activates the window again, and
    // without it a second download would start.
    if (basladi)
        return;
    basladi = true;

    const QString target = hedefDosya();
    // An old installer that cannot be deleted stops the update before any request is sent.
    if (QFile::exists(target) && !QFile::remove(target)) {
        hatayiBildir(QStringLiteral("Eski kurulum dosyası silinemedi: %1").arg(target));
        return;
    }

    // The manager is a member, so it outlives this call and is freed with the window.
    m_http = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(m_address);
    request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,"
                                   "image/webp,image/apng,*/*;q=0.8");
    // Accept-Encoding "gzip, deflate" is sent by the network layer itself, which then also
    // unpacks the body; setting it here would save the packed bytes as the installer.
    request.setRawHeader("Accept-Language", "en-US,tr-TR;q=0.8,tr;q=0.6,en;q=0.4");
    request.setRawHeader("User-Agent",
                         "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, "
                         "like Gecko) Chrome/60.0.3112.32 Safari/537.36");
    // Redirects are followed, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // Cookies are neither loaded into nor saved from the request automatically.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(kTimeoutMs);

    // The transfer runs while this handler waits; the window keeps repainting through the
    // local event loop.
    QNetworkReply *reply = m_http->get(request);
    QEventLoop loop;
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this](qint64 received, qint64 total) { ilerlemeyiGoster(total, received); });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // deleteLater frees the reply only once control is back in the event loop, so the status,
    // error and body reads below are still valid.
    reply->deleteLater();

    // An error page is not an installer: saving and starting it would only fail later and
    // leave the user without a message. So any answer but 200 is an error here.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means no HTTP answer arrived and falls to the next check; a 404 reads "Sunucu 404
    // durum koduyla cevap verdi (Not Found)."
    if (status != 0 && status != 200) {
        hatayiBildir(
            QStringLiteral("Sunucu %1 durum koduyla cevap verdi (%2).")
                .arg(status)
                .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
        return;
    }
    // A reply with no error but also no status is still treated as failed, with Qt's error text.
    if (reply->error() != QNetworkReply::NoError || status == 0) {
        hatayiBildir(reply->errorString());
        return;
    }

    QSaveFile file(target);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write never leaves half an installer under the target name.
    if (!file.open(QIODevice::WriteOnly) || file.write(reply->readAll()) < 0 || !file.commit()) {
        hatayiBildir(QStringLiteral("Kurulum dosyası kaydedilemedi: %1").arg(target));
        return;
    }
    // The execute bits are added to whatever permissions the new file already has.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner |
                                      QFileDevice::ExeUser);

    platform().startProgram(target, {QStringLiteral("/silent")});
    bitir();
}

void Tdosyaindir::ilerlemeyiGoster(qint64 AContentLength, qint64 AReadCount)
{
    // An unknown total (-1) or zero total leaves the display unchanged and avoids dividing by
    // zero.
    if (AContentLength <= 0)
        return;
    const QLocale locale;
    // With the default locale set to Turkish, 5242880 of 20971520 bytes reads "Bilgi: %25,00
    // İndirilen: 5,00/20,00 Mb".
    const double percent = double(AReadCount) / double(AContentLength) * 100.0;
    const double mbRead = double(AReadCount) / 1024.0 / 1024.0;
    const double mbTotal = double(AContentLength) / 1024.0 / 1024.0;
    bilgi->setText(QStringLiteral("Bilgi: %") + locale.toString(percent, 'f', 2) +
                   QStringLiteral("  İndirilen: ") + locale.toString(mbRead, 'f', 2) +
                   QLatin1Char('/') + locale.toString(mbTotal, 'f', 2) + QStringLiteral(" Mb"));
    // The bar holds an int: past 2 GB it counts kilobytes instead of bytes.
    const qint64 unit = AContentLength > INT_MAX ? 1024 : 1;
    ilerlemeCubugu->setMaximum(int(AContentLength / unit));
    ilerlemeCubugu->setValue(int(qMin(AReadCount, AContentLength) / unit));
}

void Tdosyaindir::hatayiBildir(const QString &AError)
{
    // The box is modal, so the process ends only after the user confirms it.
    MesajGoster(QStringLiteral("Hata Oluştu !\r\nHata: ") + AError, mtError, {mbOK}, mbOK);
    bitir();
}

void Tdosyaindir::bitir()
{
    platform().exitProcess(0);
    done(QDialog::Rejected);
}

} // namespace dorava

#pragma once
// ResimIndirici: downloads one picture at a time from an HTTP address in the background, for a
// control that shows it (TAsyncResim). What it hands on is the body and the picture type to
// decode it as; the control decodes and shows.
//
// - indir() starts one GET of the address; a transfer still running for the previous one is
//   aborted (quietly: it reports nothing).
// - A transfer that grows beyond kEnBuyukBoy, or takes longer than the time limit, is aborted.
// - Only a successful answer with a body whose "Content-Type" names a PNG, BMP or JPEG picture
//   brings a picture; every other end of a transfer reports none.
// - Destroying the object aborts its transfer; nothing of it is reported afterwards.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace dorava {

class ResimIndirici : public QObject {
    Q_OBJECT
public:
    explicit ResimIndirici(QObject *parent = nullptr);
    ~ResimIndirici() override;

    // Aborts the running transfer, then starts a GET of `adres` (none when it is empty).
    void indir(const QString &adres);
    // Aborts the running transfer without a report.
    void birak();

    // The largest body accepted and the longest a transfer may take (by default).
    static constexpr qint64 kEnBuyukBoy = 16 * 1024 * 1024;
    static constexpr int kZamanAsimi = 20000; // ms
    // The time limit of the transfers started from now on.
    void setZamanAsimi(int ms) { m_zamanAsimi = ms; }

    // Transfers started so far, and whether one runs now.
    int istekSayisi() const { return m_istekSayisi; }
    bool indiriyor() const { return !m_istek.isNull(); }

    // The picture type a "Content-Type" names, as QImage reads it: its first six characters
    // ("image/") dropped, the rest compared without case; "png" gives "PNG", "bmp" "BMP",
    // "jpeg" and "jpg" "JPEG". Empty for anything else.
    static QByteArray resimBicimi(const QString &contentType);

signals:
    // A transfer has ended. With a picture: its body and its type (resimBicimi); without (an
    // error, an empty body, another type, too big): both empty.
    void bitti(const QByteArray &govde, const QByteArray &bicim);

private:
    void veriGeliyor();
    void geldi();

    QNetworkAccessManager *m_http = nullptr;
    QPointer<QNetworkReply> m_istek;
    int m_istekSayisi = 0;
    int m_zamanAsimi = kZamanAsimi;
};

} // namespace dorava

#pragma once
// TAsyncResim: a picture control that downloads its picture from an HTTP address in the
// background and shows it when it arrives.
//
// - Setting `Url` to a new address starts one GET of it (the same address again does nothing);
//   a transfer still running for the previous address is aborted.
// - The answer is decoded on the user-interface thread, and only when it is a successful answer
//   with a body whose "Content-Type" names a PNG, BMP or JPEG picture ("image/png", "image/bmp",
//   "image/jpeg", "image/jpg", compared without case). Anything else leaves the control as it
//   was: empty and transparent, so what lies beneath shows through.
// - A transfer that grows beyond kEnBuyukBoy, or takes longer than kZamanAsimi, is aborted: a
//   huge picture or an address that never answers costs nothing but the wait.
// - Destroying the control aborts its transfer; nothing of a transfer touches the control after
//   it is gone.

#include "catalogue/resimkutusu.h"

#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

namespace dorava {

class TAsyncResim : public ResimKutusu {
    Q_OBJECT
    Q_PROPERTY(QString Url READ Url WRITE setUrl)
public:
    explicit TAsyncResim(QWidget *owner = nullptr);
    ~TAsyncResim() override;

    QString Url() const { return m_url; }
    void setUrl(const QString &url);

    // Decodes `govde` as the picture type that `contentType` names (its first six characters,
    // "image/", dropped, the rest lower-cased: "png", "bmp", "jpeg" or "jpg"). True when it
    // became the control's picture; false (and the control unchanged) otherwise.
    bool ResimYukle(const QString &contentType, const QByteArray &govde);

    // The largest body accepted and the longest a transfer may take (by default).
    static constexpr qint64 kEnBuyukBoy = 16 * 1024 * 1024;
    static constexpr int kZamanAsimi = 20000; // ms
    // The time limit of the transfers started from now on.
    void setZamanAsimi(int ms) { m_zamanAsimi = ms; }

    // Transfers started so far, and whether one runs now.
    int istekSayisi() const { return m_istekSayisi; }
    bool indiriyor() const { return !m_istek.isNull(); }

signals:
    // A transfer has ended; `resimGeldi` when it brought the control a picture.
    void bitti(bool resimGeldi);

private:
    void ResimIste();
    void VeriGeliyor();
    void Geldi();
    void birak();

    QString m_url;
    QNetworkAccessManager *m_http = nullptr;
    QPointer<QNetworkReply> m_istek;
    bool iptal = false;
    int m_istekSayisi = 0;
    int m_zamanAsimi = kZamanAsimi;
};

} // namespace dorava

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
// The transfer itself is ResimIndirici's (QtCore); the control decodes and shows what it brings.

#include "catalogue/resimindirici.h"
#include "catalogue/resimkutusu.h"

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
    static constexpr qint64 kEnBuyukBoy = ResimIndirici::kEnBuyukBoy;
    static constexpr int kZamanAsimi = ResimIndirici::kZamanAsimi; // ms
    // The time limit of the transfers started from now on.
    void setZamanAsimi(int ms) { m_indirici->setZamanAsimi(ms); }

    // Transfers started so far, and whether one runs now.
    int istekSayisi() const { return m_indirici->istekSayisi(); }
    bool indiriyor() const { return m_indirici->indiriyor(); }

signals:
    // A transfer has ended; `resimGeldi` when it brought the control a picture.
    void bitti(bool resimGeldi);

private:
    void Geldi(const QByteArray &govde, const QByteArray &bicim);
    // Decodes `govde` as `bicim` (QImage's name of the type) into the control's picture.
    bool resmiGoster(const QByteArray &govde, const char *bicim);

    QString m_url;
    ResimIndirici *m_indirici = nullptr;
};

} // namespace dorava

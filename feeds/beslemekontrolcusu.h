#pragma once
// What the information feeds ask the server and what its answers mean: the lists of the
// new-items, campaign and announcement tabs, and the three start-up loads (the ticker text, the
// banner picture, the tab counts). The pages and the start-up loaders show the outcomes; the
// pictures a text names are fetched from the web site by them, not here.

#include "feeds/balonsayilari.h"
#include "ui/cagri.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace dorava {

class LocalDataset;

// The largest banner picture read from the server's stream; a larger announced length is not
// read at all.
inline constexpr qint64 kBannerEnBuyukBoy = 20 * 1024 * 1024;

// The ticker text as the server sent it (neither trimmed nor split), whether it has anything to
// show, and the pictures its IMG elements name (to be fetched from the web site).
struct KayanYazi {
    QString metin;
    bool bos = true;
    QStringList resimAdlari;
};

class BeslemeKontrolcusu {
public:
    explicit BeslemeKontrolcusu(CagriKaynagi kaynak);

    // `YenilerVer2(CARINO)`: the new items of the record's account, floating-point fields in
    // the money format.
    ListeCagrisi yeniler() const;
    // `KampanyaliVer2(CARINO, MusteriTipi)`: the campaign items, formatted the same way.
    ListeCagrisi kampanyalilar() const;
    // `DuyuruVer`: the announcements. `geldi`, when given, sees the rows on the worker before
    // the page does (the page collects the pictures their texts name there).
    ListeCagrisi duyurular(std::function<void(const LocalDataset &)> geldi = {}) const;

    // `KayanYaziGetir`.
    QFuture<Sonuc<KayanYazi>> kayanYazi() const;
    // `BannerResimVer`: the picture's bytes when the stream is whole (its length the one
    // announced, neither 0 nor over kBannerEnBuyukBoy); empty when there is no usable picture.
    // Whether the bytes are a picture to show is the banner's own check.
    QFuture<Sonuc<QByteArray>> bannerResmi() const;
    // `BalonGetir` with a copy of the record: the captions of the count rows, each readable
    // count over the one of the row before (the last row wins); nothing when no row came.
    QFuture<Sonuc<std::optional<BalonYazilari>>> balonSayilari() const;

private:
    CagriKaynagi m_kaynak;
};

} // namespace dorava

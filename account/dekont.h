#pragma once
// The receipt of an online card payment, saved as a PDF file in the user's documents folder.

#include <QString>

namespace dorava {

class TStream;

// "sanalposodeme" + the receipt number + ".pdf" in `klasor`.
QString DekontDosyasi(const QString &klasor, int sirano);

struct DekontSonucu {
    bool kaydedildi = false;
    QString hata; // Turkish, for the user; empty when saved
};

// Writes the receipt stream `akis`, announced as `boy` bytes, to `dosya`.
//
// The bytes go into a temporary file beside `dosya` while they are read (in blocks of 1024
// bytes, up to the first shorter block); only when exactly `boy` bytes arrived does the
// temporary file take the place of `dosya`. Until then an earlier receipt of the same name
// stays as it was, and a failed transfer (nothing announced, fewer or more bytes than
// announced, a read error) or a folder that cannot be written leaves no file behind, not even a
// half-written one.
DekontSonucu DekontKaydet(TStream &akis, qint64 boy, const QString &dosya);

} // namespace dorava

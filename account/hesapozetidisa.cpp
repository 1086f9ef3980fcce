/*
 * Turns an account ageing into what the user takes away: lira texts, the warning line for debt
 * overdue by more than 30 days, and a workbook. The workbook is written from two table adapters
 * over the same Yaslandirma. One gives a row per band followed by three total rows; the other
 * gives a row per open document. Both adapters keep only a reference to the ageing, so they live
 * only as locals while writeWorkbook runs.
 */
#include "account/hesapozetidisa.h"

#include "session/formats.h"
#include "xls/xlswriter.h"

#include <QStringList>
#include <QVariant>

namespace dorava {

namespace {

// The amount is kept in kuruş; the cell gets lira, e.g. 1234567 becomes 12345.67.
QVariant tutar(Kurus k)
{
    return double(k) / 100.0;
}

// The bands, one row each, then the totals.
class DilimTablosu : public xls::SheetSource {
public:
    explicit DilimTablosu(const Yaslandirma &yas) : m_yas(yas)
    {
        // Counts the open documents of each band, indexed by the band's number, for the third
        // column.
        for (const AcikBelge &b : yas.acikBelgeler)
            ++m_sayilar[int(b.dilim)];
    }
    int columnCount() const override { return 3; }
    QString caption(int c) const override
    {
        static const QStringList basliklar{QStringLiteral("Dilim"), QStringLiteral("Tutar"),
                                           QStringLiteral("Belge Sayısı")};
        return basliklar.value(c);
    }
    xls::ColumnFormat format(int c) const override
    {
        return c == 1 ? xls::ColumnFormat::Money : xls::ColumnFormat::General;
    }
    // One row per band, then three total rows.
    int rowCount() const override { return kDilimSayisi + 3; }
    QVariant value(int r, int c) const override
    {
        if (r < kDilimSayisi) {
            switch (c) {
            case 0:
                return dilimAdi(YasDilimi(r));
            case 1:
                return tutar(m_yas.dilimler[r]);
            default:
                return m_sayilar[r];
            }
        }
        static const QStringList toplamlar{QStringLiteral("Toplam Açık Borç"),
                                           QStringLiteral("Vadesi Geçmiş"),
                                           QStringLiteral("Alacak Fazlası")};
        const Kurus degerler[] = {m_yas.toplamAcik, m_yas.vadesiGecmis, m_yas.alacakFazlasi};
        // For the total rows, i is 0, 1 or 2 and picks both the label and the amount; their third
        // column stays empty.
        const int i = r - kDilimSayisi;
        return c == 0 ? QVariant(toplamlar[i]) : c == 1 ? tutar(degerler[i]) : QVariant();
    }

private:
    const Yaslandirma &m_yas;
    int m_sayilar[kDilimSayisi] = {};
};

class AcikBelgeTablosu : public xls::SheetSource {
public:
    explicit AcikBelgeTablosu(const Yaslandirma &yas) : m_yas(yas) {}
    int columnCount() const override { return 7; }
    QString caption(int c) const override
    {
        static const QStringList basliklar{
            QStringLiteral("Evrak No"),    QStringLiteral("Tür Adı"),
            QStringLiteral("Tarih"),       QStringLiteral("Vade Tarihi"),
            QStringLiteral("Gecikme (Gün)"), QStringLiteral("Dilim"),
            QStringLiteral("Açık Tutar")};
        return basliklar.value(c);
    }
    xls::ColumnFormat format(int c) const override
    {
        return c == 6 ? xls::ColumnFormat::Money : xls::ColumnFormat::General;
    }
    int rowCount() const override { return int(m_yas.acikBelgeler.size()); }
    QVariant value(int r, int c) const override
    {
        // The row index maps directly to the open document of the same index.
        const AcikBelge &b = m_yas.acikBelgeler[r];
        switch (c) {
        case 0:
            return b.hareket.evrak;
        case 1:
            return b.hareket.turAdi;
        case 2:
            // A document without a valid date gets an empty cell rather than an invalid date.
            return b.hareket.tarih.isValid() ? QVariant(b.hareket.tarih) : QVariant();
        case 3:
            return b.vade;
        case 4:
            // A document not yet due has a negative delay, and it is shown as 0.
            return qMax(0, b.gecikmeGun);
        case 5:
            return dilimAdi(b.dilim);
        default:
            return tutar(b.acik);
        }
    }

private:
    const Yaslandirma &m_yas;
};

} // namespace

QString paraMetni(Kurus tutar)
{
    return FormatFloat(kLiraFormat, double(tutar) / 100.0);
}

QString gecikmisBorcUyarisi(const Yaslandirma &yas)
{
    // The debt overdue by more than 30 days; nothing overdue, or a credit, gives no warning.
    const Kurus borc = yas.gecikmis(30);
    if (borc <= 0)
        return {};
    return QStringLiteral("Vadesi 30 günü geçmiş borç: ") + paraMetni(borc);
}

void hesapOzetiniExceleYaz(const QString &dosya, const Yaslandirma &yas)
{
    // The tables refer to `yas` and must outlive the write, so they are locals here.
    const DilimTablosu dilimler(yas);
    const AcikBelgeTablosu belgeler(yas);
    xls::writeWorkbook(dosya, {{QStringLiteral("Yaşlandırma"), &dilimler},
                               {QStringLiteral("Açık Belgeler"), &belgeler}});
}

} // namespace dorava

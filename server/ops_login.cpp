// The login lookup: the record of a registered computer.
#include "server/ops_common.h"

namespace dorava::server::ops {

// When the fault settings force a null record, it is returned before any lookup. An empty or
// unregistered id leaves the fields as Create() set them.
QJsonArray BuyukGetir(const OperationContext &ctx, const Call &call)
{
    const QString id = call.text(0);
    const LoginOverride forced = ctx.faults.login();
    if (forced.nullRecord)
        return resultRecord(std::optional<TSonucBilgisi>());
    TSonucBilgisi r = TSonucBilgisi::Create();
    r.BILGISAYARID = id;
    r.Version = ctx.settings.version;
    QSqlQuery q = ctx.store.exec(
        QStringLiteral(
            "SELECT u.sirano, u.adi, u.sifre, u.mail, u.musteritipi, u.aktif, u.carino, u.saticino,"
            " c.cariadi, c.carikod, c.saticino FROM bilgisayar b JOIN kullanici u ON"
            " u.sirano=b.sirano LEFT JOIN cari c ON c.carino=u.carino WHERE b.bilgisayarid=?"),
        {id});
    if (!id.isEmpty() && q.next()) {
        r.Varmi = true;
        r.Sirano = q.value(0).toInt();
        r.ADI = q.value(1).toString();
        r.SIFRE = q.value(2).toString();
        r.Kullanicimail = q.value(3).toString();
        r.MusteriTipi = q.value(4).toInt();
        r.AKTIF = q.value(5).toInt();
        // Only user types 3 and above are dealers. Only dealers get the account number, name and
        // code.
        const bool dealer = r.MusteriTipi >= 3;
        if (dealer) {
            r.CARINO = q.value(6).toInt();
            r.CariAdi = q.value(8).toString();
            r.carikod = q.value(9).toString();
        }
        // Dealers see the salesperson of their account; salespersons themselves.
        r.SaticiNo = dealer ? q.value(10).toInt() : q.value(7).toInt();
        QSqlQuery s = ctx.store.exec(
            QStringLiteral("SELECT adi, telefon, mail FROM satici WHERE saticino=?"), {r.SaticiNo});
        // The salesperson's details are filled only when that salesperson exists.
        if (s.next()) {
            r.SaticiAdi = s.value(0).toString();
            r.SaticiTelefon = s.value(1).toString();
            r.SaticiMail = s.value(2).toString();
        }
    }
    // The forced values are applied last, so they win over the stored ones even for unknown
    // computers.
    if (forced.varmi)
        r.Varmi = *forced.varmi;
    if (forced.aktif)
        r.AKTIF = *forced.aktif;
    if (forced.version)
        r.Version = *forced.version;
    return resultRecord(std::optional<TSonucBilgisi>(r));
}

} // namespace dorava::server::ops

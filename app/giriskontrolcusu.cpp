/*
 * Fetches, on a pooled background thread, the record the server keeps for one computer identifier,
 * then overwrites its identity fields with this machine's own. The caller gets a QFuture and reads
 * a GirisBilgisi: the record with dogrusonuc set, or the error text, or neither when the server
 * was unreachable.
 */
#include "app/giriskontrolcusu.h"

#include "remote/servermethods.h"
#include "session/machineid.h"
#include "ui/cagri.h"
#include "ui/sessioncontext.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace dorava {

QFuture<GirisBilgisi> GirisKontrolcusu::bilgiGetir(const QString &idsi) const
{
    // The clone takes over the main connection's settings, so the worker never touches the main
    // connection or the live record.
    return QtConcurrent::run(&cagriHavuzu(),
                             [clone = std::shared_ptr<RemoteConnection>(m_oturum.clone()), idsi] {
                                 GirisBilgisi sonuc;
                                 // An unopened connection returns the empty result: no record, no
                                 // text, dogrusonuc false.
                                 if (!baglantiyiAc(*clone))
                                     return sonuc;
                                 try {
                                     TServerMethods1Client client(*clone);
                                     sonuc.kayit = client.BuyukGetir(idsi);
                                 } catch (const std::exception &e) {
                                     // A thrown call drops any record and keeps its message in
                                     // hata.
                                     sonuc.kayit.reset();
                                     sonuc.hata = QString::fromUtf8(e.what());
                                 }
                                 // The clone is closed on both paths before the local identity is
                                 // read.
                                 clone->Close();
                                 if (!sonuc.kayit)
                                     return sonuc;
                                 // The record now describes the computer logging in, not whatever
                                 // the server stored for it.
                                 TSonucBilgisi &kayit = *sonuc.kayit;
                                 kayit.BilgiSayarAdi = BilgisayarAdiAl();
                                 kayit.BilgisayarKullanici = WindowsKullanicisiAl();
                                 kayit.Icip = IcIpAl();
                                 kayit.BILGISAYARID = BilgisayarIdAl();
                                 kayit.Disip = DisIpAl();
                                 sonuc.dogrusonuc = true;
                                 return sonuc;
                             });
}

} // namespace dorava

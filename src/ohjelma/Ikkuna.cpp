// The window program: everything graphical starts here, and only when main comes here.
#include "Ikkuna.h"

#include <QApplication>
#include <QPointer>

#include "AinoaKuuvaro.h"
#include "Kuvake.h"
#include "Naytto.h"
#include "Suomennos.h"
#include "frmKalenteri.h"

int AjaIkkuna(int &argc, char **argv)
{
    // Read before Qt's X11 plugin takes it out of the environment.
    const QByteArray tunniste = CAinoaKuuvaro::AktivointitunnisteYmparistosta();

    const std::unique_ptr<QApplication> sovellus = AvaaNaytto(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("fi.kuuvaro.kuuvaro"));

    // One window per user: a second start brings up the running one's window and ends. The
    // handler is in place before anybody can ask, and nobody is answered before the window is
    // shown (Valmis): a start while this one still builds its window, or has a message up from
    // it, waits for the window rather than hearing of one that is not there.
    CAinoaKuuvaro ainoa;
    QPointer<frmKalenteri> nostettava;
    QObject::connect(
        &ainoa, &CAinoaKuuvaro::NaytaPyydetty, &ainoa, [&nostettava](const QByteArray &pTunniste) {
            if (nostettava)
                NostaEsiin(*nostettava, pTunniste);
        });
    if (ainoa.Aloita(tunniste) == CAinoaKuuvaro::Tila::Toinen)
        return 0;

    AsetaSovelluksenKuvake();

    // Qt's own buttons ("Yes", "Cancel") and its file dialog speak Finnish like the rest of the
    // program.
    AsennaSuomennos();

    frmKalenteri ikkuna;
    nostettava = &ikkuna;
    ikkuna.show();
    ainoa.Valmis(&ikkuna);
    return sovellus->exec();
}

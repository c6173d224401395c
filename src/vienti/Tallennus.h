#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

#include "Tulos.h"

// Writing an export where the user names it, without harming what already lies there.
//
// pPolku is the file's name as the file system's bytes, so that a name which is not UTF-8 writes
// exactly that file. What the name leads to decides what happens:
// - a regular file, or a name that is not there yet: the text goes into a temporary file in the
//   same folder, which replaces the name only once all of it is on disk. On any failure the old
//   file stays as it was and nothing new is left behind. A replaced file keeps its permissions,
//   and its owner and group as far as the user may set them; it is a new file, so other hard
//   links to the old one keep the old text. A read-only file is refused like any file the user
//   may not write.
// - a named pipe or a character device (a terminal, /dev/null, /dev/stdout, a shell's >(...)):
//   written straight into, as a shell's redirection does; a failed write is an error.
// - a folder, a socket or a block device: refused and left alone.
// A symbolic link, on the way or at the end, is followed only when it belongs to the user who
// writes or to the owner of the folder it sits in: a link that someone else planted in a shared
// folder such as /tmp could otherwise send the text over any file of the user's. The links are
// checked by Kuuvaro itself, whatever the kernel's own protection is set to.
//
// The temporary file is unnamed where the file system can make one (O_TMPFILE): an export killed
// while it writes leaves nothing behind. It gets a name only for the moment between being linked
// into the folder and renamed over the file. Where the file system cannot, it is named from the
// start. Either way each export first removes the temporaries that killed exports left in the
// folder: its own kind of name (".kuuvaro-*.tmp"), a regular file of the user's, that no running
// export holds (each holds a lock on its own). So at most one is ever left behind.
//
// While writing, SIGPIPE and SIGXFSZ are held back in the writing thread: a reader that went
// away is the error EPIPE and a file over the size limit (ulimit -f) the error EFBIG, never the
// signal that would end the whole program.
//
// When it fails, one Finnish line says why nothing was written; pNayttonimi is the name the line
// gives the file. Errno is then the system's errno of the failure, when a system call failed:
// the command line tells EPIPE, a reader that quit early, from the rest.
struct Kirjoitustulos : Tulos
{
    int Errno = 0;
};

Kirjoitustulos KirjoitaTiedostoon(
    const QByteArray &pPolku, const QByteArray &pSisalto, const QString &pNayttonimi);

// Takes the next piece of a text being written; false once the writing has failed, after which
// there is no point in making more.
using Kirjoitin = std::function<bool(QByteArrayView)>;
// Makes a text piece by piece into the Kirjoitin it is given, so that the whole text is never in
// memory at once. Fails, saying why in Finnish, when it could not make all of it.
using Tekija = std::function<Tulos(const Kirjoitin &)>;

// The same for a text that pTekija makes while it is written. When pTekija fails, its reason is
// returned as it stands and a regular file is left as it was; what already went into a pipe or a
// device stays sent, so a maker checks what can fail before it hands out its first piece.
Kirjoitustulos KirjoitaTiedostoon(
    const QByteArray &pPolku, const Tekija &pTekija, const QString &pNayttonimi);

// A standard stream (0, 1, 2) that was closed when the program started gets a placeholder
// (a pipe's read end, which takes no writes), so that no file opened later takes its number and
// a write meant for the stream goes there by mistake. A name that leads to it (-o /dev/stdout
// after >&-) is then refused as a closed stream. Call first thing, before any file is opened.
void VaraaSuljetutVakiovirrat();
// Whether VaraaSuljetutVakiovirrat found stream pFd closed.
bool VakiovirtaSuljettu(int pFd);

// Why a write failed with pErrno, in the words KirjoitaTiedostoon uses after its colon ("levy on
// täynnä", "tiedosto on liian suuri"): for what is written straight into a stream.
QString KirjoituksenSyy(int pErrno);

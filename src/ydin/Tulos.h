#pragma once

#include <QString>

#include <utility>

// What an operation that can fail tells its caller: whether it succeeded, and when it did not,
// why, as one Finnish text that a message or a command-line line shows as it stands.
struct Tulos
{
    bool Ok = true;
    QString Syy; // empty when Ok

    static Tulos Onnistui() { return {}; }
    static Tulos Epaonnistui(QString pSyy) { return { false, std::move(pSyy) }; }
};

// Why a system call failed with pErrno, in Finnish words that follow a colon in a message
// ("levy on täynnä"): the user can act on those, not on a number. An errno without words of its
// own gives its number and the system's text.
QString JarjestelmanSyy(int pErrno);

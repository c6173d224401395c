#pragma once

#include <QString>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Why a name-day file with the status pTila is not read, in Finnish, to follow "koska"; empty for
// a file to read. Its text becomes what the calendar and its exports say of each day, so it must
// be the user's own or the system's: owned by the user or by root, and writable by no one else (a
// group write counts unless the group is the user's own). Another user's file put in the current
// folder (/tmp is everybody's) would otherwise speak for the calendar. The folder needs no
// check of its own: the status is the open file's, so a file swapped in its place is seen as
// what it is.
inline QString EpaluotettavanSyy(const struct stat &pTila)
{
    if (pTila.st_uid != ::geteuid() && pTila.st_uid != 0) {
        const passwd *omistaja = ::getpwuid(pTila.st_uid);
        return QStringLiteral("sen omistaa toinen käyttäjä (%1)")
            .arg(omistaja ? QString::fromLocal8Bit(omistaja->pw_name)
                          : QString::number(pTila.st_uid));
    }
    if ((pTila.st_mode & S_IWOTH) || ((pTila.st_mode & S_IWGRP) && pTila.st_gid != ::getegid()))
        return QStringLiteral("muutkin käyttäjät voivat kirjoittaa siihen");
    return {};
}
#endif

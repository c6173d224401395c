#pragma once

// Root reads and writes whatever the permissions say, so a test of a permission failure run as
// root would prove nothing. Such a case runs as the user nobody in a child: a program the test
// starts, or the test's own row run again in a copy of the test program.
//
// The build and source trees of a root build may lie where nobody cannot go (under /root), so
// the child gets copies of what it needs in a folder of its own that nobody owns.

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

// The variable that names, for a child run as nobody, its copy of the source tree.
constexpr char LahdekopioMuuttuja[] = "KUUVARO_TESTI_LAHDEKOPIO";

// The exit status of a child that could not give up root's rights, and so ran nothing.
constexpr int EiVoinutLuopua = 125;

struct Nobody
{
    uid_t Kayttaja = 65534;
    gid_t Ryhma = 65534;
};

// Looked up before the child is forked: getpwnam may not be called between fork and exec.
inline Nobody NobodynTunnukset()
{
    Nobody nobody;
    if (const passwd *tiedot = ::getpwnam("nobody")) {
        nobody.Kayttaja = tiedot->pw_uid;
        nobody.Ryhma = tiedot->pw_gid;
    }
    return nobody;
}

// Makes the calling process nobody for good, with no supplementary groups left. Only calls that
// are safe in a child between fork and exec.
inline bool LuovuOikeuksista(const Nobody &pNobody)
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(pNobody.Ryhma) == 0
        && ::setuid(pNobody.Kayttaja) == 0 && ::setuid(0) != 0;
}

// The sanitizers of `make test-sanitize` read their suppressions from a file of the source tree
// that their options name: pProsessi gets a copy of it in pKansio, where nobody can read it.
inline bool KopioiSaniteerauksille(QProcess &pProsessi, const QString &pKansio)
{
    QProcessEnvironment ymparisto = pProsessi.processEnvironment();
    for (const char *muuttuja : { "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS" }) {
        const QString nimi = QLatin1String(muuttuja);
        if (!ymparisto.contains(nimi))
            continue;
        QStringList asetukset = ymparisto.value(nimi).split(u':');
        for (QString &asetus : asetukset) {
            static const QLatin1String avain("suppressions=");
            if (!asetus.startsWith(avain))
                continue;
            const QString kopio = QDir(pKansio).filePath(nimi.toLower() + QStringLiteral(".supp"));
            if (!QFile::exists(kopio) && !QFile::copy(asetus.mid(avain.size()), kopio))
                return false;
            asetus = avain + kopio;
        }
        ymparisto.insert(nimi, asetukset.join(u':'));
    }
    pProsessi.setProcessEnvironment(ymparisto);
    return true;
}

// pProsessi's program runs as nobody, with what it reads of the sanitizers' files copied into
// pKansio; a child that cannot drop root ends at once with EiVoinutLuopua.
inline bool AjaNobodyna(QProcess &pProsessi, const QString &pKansio)
{
    const Nobody nobody = NobodynTunnukset();
    pProsessi.setChildProcessModifier([nobody] {
        if (!LuovuOikeuksista(nobody))
            ::_exit(EiVoinutLuopua);
    });
    return KopioiSaniteerauksille(pProsessi, pKansio);
}

// Hands the folder pKansio and everything in it to nobody.
inline bool AnnaNobodylle(const QString &pKansio)
{
    const Nobody nobody = NobodynTunnukset();
    bool onnistui =
        ::lchown(QFile::encodeName(pKansio).constData(), nobody.Kayttaja, nobody.Ryhma) == 0;
    QDirIterator kaikki(pKansio,
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (kaikki.hasNext()) {
        onnistui =
            ::lchown(QFile::encodeName(kaikki.next()).constData(), nobody.Kayttaja, nobody.Ryhma)
                == 0
            && onnistui;
    }
    return onnistui;
}

// A file of the source tree given by its path there (KUUVARO_LAHDE/...): the file itself, or, in
// a row run as nobody, the copy it was given.
inline QString Lahdetiedosto(const QString &pPolku)
{
    const QString kopio = qEnvironmentVariable(LahdekopioMuuttuja);
    if (kopio.isEmpty())
        return pPolku;
    return QDir(kopio).filePath(QDir(QStringLiteral(KUUVARO_LAHDE)).relativeFilePath(pPolku));
}

// Runs the current row of the current test function again as nobody, in a copy of this test
// program that has a home, a runtime folder and a temporary folder of its own and copies of
// pLahteet (files and folders of the source tree it reads, initTestCase included), and fails the
// row unless it passed there. A root that cannot become nobody skips the row. Run as nobody, the
// row takes the path of a user who is not root.
inline void AjaRiviNobodyna(const QStringList &pLahteet = {})
{
    QTemporaryDir kansio;
    QVERIFY(kansio.isValid());
    const QDir juuri(kansio.path());
    const QString ohjelma = juuri.filePath(QStringLiteral("testi"));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), ohjelma));
    // A folder is copied with the files in it.
    QStringList tiedostot;
    for (const QString &lahde : pLahteet) {
        if (!QFileInfo(lahde).isDir()) {
            tiedostot << lahde;
            continue;
        }
        for (QDirIterator sisalto(lahde, QDir::Files, QDirIterator::Subdirectories);
             sisalto.hasNext();)
            tiedostot << sisalto.next();
    }
    for (const QString &lahde : std::as_const(tiedostot)) {
        const QString kopio = juuri.filePath(
            QStringLiteral("lahde/") + QDir(QStringLiteral(KUUVARO_LAHDE)).relativeFilePath(lahde));
        QVERIFY(QDir().mkpath(QFileInfo(kopio).path()));
        QVERIFY2(QFile::copy(lahde, kopio), qPrintable(lahde));
    }
    for (const char *alikansio : { "koti", "ajo", "tmp" })
        QVERIFY(juuri.mkdir(QLatin1String(alikansio)));
    QVERIFY(QFile::setPermissions(juuri.filePath(QStringLiteral("ajo")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(AnnaNobodylle(kansio.path()));

    QProcessEnvironment ymparisto = QProcessEnvironment::systemEnvironment();
    ymparisto.insert(QLatin1String(LahdekopioMuuttuja), juuri.filePath(QStringLiteral("lahde")));
    const QString koti = juuri.filePath(QStringLiteral("koti"));
    ymparisto.insert(QStringLiteral("HOME"), koti);
    ymparisto.insert(QStringLiteral("XDG_CONFIG_HOME"), koti + QStringLiteral("/config"));
    ymparisto.insert(QStringLiteral("XDG_DATA_HOME"), koti + QStringLiteral("/data"));
    ymparisto.insert(QStringLiteral("XDG_DATA_DIRS"), koti + QStringLiteral("/share"));
    ymparisto.insert(QStringLiteral("XDG_CACHE_HOME"), koti + QStringLiteral("/cache"));
    ymparisto.insert(QStringLiteral("XDG_RUNTIME_DIR"), juuri.filePath(QStringLiteral("ajo")));
    ymparisto.insert(QStringLiteral("TMPDIR"), juuri.filePath(QStringLiteral("tmp")));

    QString rivi = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        rivi += u':' + QString::fromLatin1(QTest::currentDataTag());
    QProcess lapsi;
    lapsi.setProcessEnvironment(ymparisto);
    lapsi.setWorkingDirectory(koti);
    lapsi.setProcessChannelMode(QProcess::MergedChannels);
    QVERIFY(AjaNobodyna(lapsi, kansio.path()));
    lapsi.start(ohjelma, { rivi });
    const bool paattyi = lapsi.waitForFinished(300000);
    const QString tuloste = QString::fromLocal8Bit(lapsi.readAll());
    if (paattyi && lapsi.exitStatus() == QProcess::NormalExit && lapsi.exitCode() == EiVoinutLuopua)
        QSKIP("root ei voi vaihtaa käyttäjäksi nobody, joten oikeusvirhettä ei voi kokeilla");
    QVERIFY2(paattyi && lapsi.exitStatus() == QProcess::NormalExit,
        qPrintable(QStringLiteral("nobodyna ajettu %1 ei päättynyt: %2\n%3")
                       .arg(rivi, lapsi.errorString(), tuloste)));
    // The row itself must have passed, not been skipped or left out.
    const QRegularExpression lapi(
        QStringLiteral("^PASS   : \\w+::%1\\(%2\\)$")
            .arg(QRegularExpression::escape(QString::fromLatin1(QTest::currentTestFunction())),
                QRegularExpression::escape(QString::fromLatin1(QTest::currentDataTag()))),
        QRegularExpression::MultilineOption);
    QVERIFY2(lapsi.exitCode() == 0 && lapi.match(tuloste).hasMatch(),
        qPrintable(QStringLiteral("nobodyna ajettu %1 ei mennyt läpi:\n%2").arg(rivi, tuloste)));
}

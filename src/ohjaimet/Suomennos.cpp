#include "Suomennos.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The texts Kuuvaro gives itself, by Qt's context and source text.
struct Suomennettu
{
    const char *Yhteys;
    const char *Lahde;
    const char16_t *Teksti;
};

constexpr Suomennettu Omat[] = {
    { "QAbstractFileIconProvider", "Folder", u"Kansio" },
    { "QAbstractFileIconProvider", "File Folder", u"Tiedostokansio" },
    { "QAbstractFileIconProvider", "Drive", u"Asema" },
    { "QAbstractFileIconProvider", "Shortcut", u"Pikakuvake" },
    { "QAbstractFileIconProvider", "Alias", u"Alias" },
    { "QAbstractFileIconProvider", "Unknown", u"Tuntematon" },
    { "QPlatformTheme", "Cancel", u"Peruuta" },
};

class CTaydennys : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *pYhteys, const char *pLahde, const char *, int) const override
    {
        if (!pYhteys || !pLahde)
            return {};
        for (const Suomennettu &oma : Omat) {
            if (qstrcmp(oma.Yhteys, pYhteys) == 0 && qstrcmp(oma.Lahde, pLahde) == 0)
                return QString::fromUtf16(oma.Teksti);
        }
        return {};
    }
};

} // namespace

void AsennaSuomennos()
{
    auto *qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QLocale(QLocale::Finnish, QLocale::Finland), QStringLiteral("qtbase"),
            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    // Installed last, so asked first.
    QCoreApplication::installTranslator(new CTaydennys(QCoreApplication::instance()));
}

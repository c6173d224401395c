#include "Tulos.h"

#include <cerrno>
#include <cstring>

QString JarjestelmanSyy(int pErrno)
{
    switch (pErrno) {
    case ENOENT:
        return QStringLiteral("tiedostoa ei ole");
    case ENOTDIR:
        return QStringLiteral("jokin polun osista ei ole kansio");
    case EISDIR:
        return QStringLiteral("se on kansio");
    case ENAMETOOLONG:
        return QStringLiteral("nimi on liian pitkä");
    case ELOOP:
        return QStringLiteral("polussa on liikaa symbolisia linkkejä peräkkäin");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("avoimia tiedostoja on liian monta");
    case ENOSPC:
        return QStringLiteral("levy on täynnä");
    case EDQUOT:
        return QStringLiteral("levytilakiintiö on täynnä");
    case EFBIG:
        return QStringLiteral("tiedosto kasvaisi suuremmaksi kuin on sallittu");
    case EROFS:
        return QStringLiteral("tiedostojärjestelmään voi vain lukea");
    case EPIPE:
        return QStringLiteral("putken lukija lopetti ennen kuin kaikki oli kirjoitettu");
    case EIO:
        return QStringLiteral("laitteen luku- tai kirjoitusvirhe");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("tiedosto on varattu");
    default:
        return QStringLiteral("järjestelmävirhe %1 (%2)")
            .arg(pErrno)
            .arg(QString::fromLocal8Bit(std::strerror(pErrno)));
    }
}

#pragma once

#include <QDate>

// The calendar's date rules: leap years, 53-week years, Easter and the moveable feasts.
//
// Years are proleptic Gregorian, 1..9999 in practice. Weekdays count Monday = 1 ... Sunday = 7,
// as QDate::dayOfWeek() does. Every method is a pure function of its arguments: the feasts that
// hang on Easter take its Sunday, so that a caller computes it once for a year.
class CKalenteriFunktiot
{
public:
    QDate LaskeAitienpaiva(int pVuosi) const;
    QDate LaskeHelaTorstai(QDate pPaasiainen) const;
    QDate LaskeHelluntai(QDate pPaasiainen) const;
    QDate LaskeIsanPaiva(int pVuosi) const;
    QDate LaskeKaatuneidenMuistoPaiva(int pVuosi) const;
    QDate LaskePalmuSunnuntai(QDate pPaasiainen) const;
    QDate LaskePyhainPaiva(int pVuosi) const;
    QDate LaskeRukousSunnuntai(QDate pPaasiainen) const;
    bool On53Viikkoa(int pVuosi) const;
    bool OnKarkausvuosi(int pVuosi) const;
    QDate LaskePaasiainen(int pVuosi) const;
    QDate LaskeJuhannus(int pVuosi) const;
    QDate LaskeLaskiaisSunnuntai(QDate pPaasiainen) const;
    QDate LaskeMarianPaiva(QDate pPaasiainen) const;
    QDate LaskeLaskiaisTiistai(QDate pPaasiainen) const;
    QDate LaskePitkaPerjantai(QDate pPaasiainen) const;
    QDate LaskeToinenPaasiaisPaiva(QDate pPaasiainen) const;

    // The first day on or after pAlku that is weekday pViikonpaiva. Precondition: pAlku.isValid().
    static QDate EnsimmainenViikonpaiva(QDate pAlku, int pViikonpaiva);
};

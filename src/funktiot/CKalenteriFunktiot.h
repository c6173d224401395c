#pragma once

#include <QDate>

// The calendar's date rules: leap years, 53-week years, Easter and the moveable feasts.
//
// Years are proleptic Gregorian, 1..9999 in practice. Weekdays count Monday = 1 ... Sunday = 7,
// as QDate::dayOfWeek() does. The methods without a year work from the Easter Sunday that
// LaskePaasiainen last computed, so call it for the year first.
class CKalenteriFunktiot
{
public:
    QDate LaskeAitienpaiva(int pVuosi) const;
    QDate LaskeHelaTorstai() const;
    QDate LaskeHelluntai() const;
    QDate LaskeIsanPaiva(int pVuosi) const;
    QDate LaskeKaatuneidenMuistoPaiva(int pVuosi) const;
    QDate LaskePalmuSunnuntai() const;
    QDate LaskePyhainPaiva(int pVuosi) const;
    QDate LaskeRukousSunnuntai() const;
    bool On53Viikkoa(int pVuosi) const;
    bool OnKarkausvuosi(int pVuosi) const;
    QDate LaskePaasiainen(int pVuosi);
    QDate LaskeJuhannus(int pVuosi) const;
    QDate LaskeLaskiaisSunnuntai() const;
    QDate LaskeMarianPaiva(int pVuosi) const;
    QDate LaskeLaskiaisTiistai() const;
    QDate LaskePitkaPerjantai() const;
    QDate LaskeToinenPaasiaisPaiva() const;

private:
    // Easter Sunday of the year last given to LaskePaasiainen; invalid before the first call.
    QDate PaasiainenMuisti;
};

#pragma once

class CKuukausiRuudukko;

// The month grid for screen readers: an accessible table with a cell per day, the week numbers
// as row headers ("viikko 49") and the weekday names as column headers ("maanantai"). A day reads
// as "sunnuntai 6. joulukuuta 2026", its description gives the holiday or flag day and the names,
// and the selected day is the focused cell. Everything read comes from the grid's month model, as
// everything drawn does.

// Makes Qt ask for the grid's accessible table; called by every grid, effective once.
void AsennaRuudukonSaavutettavuus();

// Tells a listening screen reader that the selected day of pRuudukko has moved.
void IlmoitaValinnasta(CKuukausiRuudukko *pRuudukko);

// Tells a listening screen reader that pRuudukko shows another month.
void IlmoitaKuukaudesta(CKuukausiRuudukko *pRuudukko);

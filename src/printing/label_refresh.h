#pragma once
// Bringing a label's values up to date before a job.
class TLabel;

// Every object takes its value from the current record (when the label's
// table is open and on a record).
void RefreshDatabaseValues(TLabel& label);
// Objects whose multiplier comes from a field read it from the record.
void RefreshMultipliers(TLabel& label);
// Date objects recompute their date text.
void RefreshDates(TLabel& label);
// Every object recomputes what it takes from other objects.
void RecomputeDerived(TLabel& label);

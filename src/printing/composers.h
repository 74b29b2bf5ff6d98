#pragma once
// One job of PrintQuantity labels of the label's current values, in the
// command language of its printer. All but the Astro-Med composer and the
// driver path expect the label's port to be open.
class TLabel;
struct PrintState;
class DriverSession;

void ComposeDplJob(TLabel& label, PrintState& state);
void ComposeAstroMedJob(TLabel& label, PrintState& state);
void ComposeZplJob(TLabel& label, PrintState& state);
void ComposeEplJob(TLabel& label, PrintState& state);
void ComposeTscJob(TLabel& label, PrintState& state);
void ComposeSatoJob(TLabel& label, PrintState& state);
// Models 28 and 29: the objects draw themselves on a system printer's page.
// Without a session the job opens its own document and ends it.
void PrintThroughDriver(TLabel& label, PrintState& state, DriverSession* session = nullptr);

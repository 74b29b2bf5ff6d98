#pragma once
// Objects name the objects they take data from (Sources) and those that
// take data from them (Clients). When objects join or leave a label these
// lists on the other objects must follow, or a text goes on naming an
// object that is gone and a copy never hears of its source's changes. The
// changes are worked out as edited copies of the objects concerned, so
// that the window hands them to the label as edits of their own and one
// undo puts every link back.
#include <map>
#include <memory>
#include <vector>

class TLabel;
class TThermalObject;

// Position in the label → edited copy of the object there.
using LinkEdits = std::map<int, std::unique_ptr<TThermalObject>>;

// For objects about to be removed: the objects they take data from drop
// them from their clients, and the objects that take data from them get the
// none entry in that source and compute their value again.
LinkEdits DetachedLinks(const TLabel& label, const std::vector<const TThermalObject*>& removed);
// For objects just added: every object they take data from lists them
// among its clients.
LinkEdits AttachedLinks(const TLabel& label, const std::vector<const TThermalObject*>& added);
// Each copy replaces its object (one record each; the caller holds the
// macro), and the objects fed by a recomputed one follow it.
void ApplyLinkEdits(TLabel& label, LinkEdits edits);

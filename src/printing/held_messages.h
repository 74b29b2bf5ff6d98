#pragma once
// A table that cannot be opened ends a run without windows in one line that
// names the table and carries the reader's reason. While the table opens,
// the messages it would show are kept here instead; the ones of an opening
// that worked, or of a label that could not be read at all, are shown after
// all when the hold ends.
#include "core/prompter.h"

#include <memory>

class HeldMessages {
public:
    HeldMessages();
    // Shows what is still held through the prompter that was there before.
    ~HeldMessages();
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    // The texts held so far, joined by "; "; they are not shown later.
    QString Take();

private:
    class Holder;
    std::shared_ptr<Holder> m_holder;
    std::shared_ptr<Prompter> m_previous;
};

// "the table of TABLE could not be opened", with ": " and the reason when
// there is one.
QString TableNotOpened(const QString& table, const QString& reason);

#include "printing/job_count.h"

#include <algorithm>

JobCount PlanJobCount(PrinterFamily family, int64_t quantity, int copies, int columns)
{
    JobCount count;
    count.copies = std::max(1, copies);
    count.columns = family == PrinterFamily::Driver ? 1 : std::max(1, columns);
    count.filled = count.columns;
    const int64_t labels = std::max<int64_t>(0, quantity);
    count.rows = labels / count.columns + (labels % count.columns > 0 ? 1 : 0);
    return count;
}

int64_t CounterSteps(const JobCount& count)
{
    if (count.rows <= 0)
        return 0;
    const int copies = std::max(1, count.copies);
    const int64_t distinctRows = count.rows / copies + (count.rows % copies > 0 ? 1 : 0);
    const int filled = std::clamp(count.filled, 0, count.columns);
    return (distinctRows - 1) * count.columns + filled;
}

std::vector<SetOfCopies> SetsOfCopies(const JobCount& count)
{
    const int copies = std::max(1, count.copies);
    std::vector<SetOfCopies> sets;
    if (count.rows >= copies)
        sets.push_back({count.rows / copies, copies});
    if (const int rest = int(count.rows % copies); rest > 0)
        sets.push_back({1, rest});
    return sets;
}

// The filters of the shaft catalogue search: the checks, the statements with their bound
// values, the bounds of the length filter and the messages after a reopen.
#include "shaft_search/filters.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>

namespace cardan::shaft_search {

namespace cat = catalogue;

namespace {

// Every filter selects whole records of the shaft catalogue in the order of the base list.
std::string selectWhere(std::string_view condition) {
    // Every filtered result uses the same order as kBaseStatement, so switching between a filter
    // and a reset never reorders rows that both statements select.
    return "SELECT * FROM Tab_Search_Kardan WHERE " + std::string(condition) + " ORDER BY Lmin";
}

// A shaft with different flanges is found by the size of either, so the flange condition
// names both fields; it stays bracketed where the joint condition is joined to it.
constexpr std::string_view kFlangeCondition =
    "(cardan_begins(Flanec_vxod, ?1) OR cardan_begins(Flanec_vyxod, ?1))";

// Shared by FlangeSize and FlangeAndJoint, so both filters give the same message when no flange is
// selected.
const char* const kNoFlange = "Вы не выбрали размерность фланца.";
const char* const kNoJoint = "Вы не выбрали размерность шарнира.";

// A stopped plan carries no statement text or parameters; runFilter returns before touching the
// dataset whenever the plan is stopped.
FilterPlan stop(std::string message) {
    return {Outcome::stopped(std::move(message)), {}};
}

FilterPlan select(std::string condition, std::vector<cat::Value> parameters) {
    FilterPlan plan;
    plan.statement.text = selectWhere(condition);
    plan.statement.parameters = std::move(parameters);
    return plan;
}

// `shown` is quoted as the field displayed it, not as it was trimmed by parseShownWhole.
std::string notWhole(std::string_view shown) {
    return "Значение \"" + std::string(shown) + "\" не является целым числом.";
}

} // namespace

// Relies on the enumerators running contiguously from 0 to FlangeAndJoint. For example, -1
// (nothing chosen) and 6 both give nullopt.
std::optional<Filter> filterFromIndex(int itemIndex) {
    if (itemIndex < 0 || itemIndex > static_cast<int>(Filter::FlangeAndJoint))
        return std::nullopt;
    return static_cast<Filter>(itemIndex);
}

// Subtracting and adding 20 widens the range at both ends. For example, 5 and 10 give |5-20| = 15
// and |10+20| = 30, so the bounds are 15 and 30.
LengthBounds lengthBounds(std::int64_t lminTyped, std::int64_t lmaxTyped) {
    std::int64_t a = std::llabs(lminTyped - 20);
    std::int64_t b = std::llabs(lmaxTyped + 20);
    if (a > b)
        std::swap(a, b);
    return {a, b};
}

// The sign is handled here because from_chars accepts "-" but not "+". After the '+' is stripped,
// a following '-' is refused so that "+-5" does not parse as -5. A value outside int32 gives
// result_out_of_range, which returns nullopt.
std::optional<std::int32_t> parseShownWhole(std::string_view shown) {
    while (!shown.empty() && std::isspace(static_cast<unsigned char>(shown.front())))
        shown.remove_prefix(1);
    while (!shown.empty() && std::isspace(static_cast<unsigned char>(shown.back())))
        shown.remove_suffix(1);
    if (!shown.empty() && shown.front() == '+') {
        shown.remove_prefix(1);
        if (!shown.empty() && shown.front() == '-')
            return std::nullopt;
    }
    if (shown.empty())
        return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    if (error != std::errc() || end != shown.data() + shown.size())
        return std::nullopt;
    return value;
}

// Each filter's checks run in the order written, and the first failure wins. For Length, both zero
// tests come before either text is parsed.
FilterPlan planFilter(Filter filter, const FilterInputs& in) {
    switch (filter) {
    case Filter::Length: {
        if (in.lminHeld == 0 || in.lmaxHeld == 0)
            return stop("Длина не может быть =0.");
        const std::optional<std::int32_t> lmin = parseShownWhole(in.lminShown);
        if (!lmin)
            return stop(notWhole(in.lminShown));
        const std::optional<std::int32_t> lmax = parseShownWhole(in.lmaxShown);
        if (!lmax)
            return stop(notWhole(in.lmaxShown));
        const LengthBounds bounds = lengthBounds(*lmin, *lmax);
        // A shaft is listed only when its own range [Lmin, Lmax] contains the whole widened range.
        // For example, with bounds 780 and 920, a shaft of 750–950 is listed and one of 800–950 is
        // not.
        return select("Lmin <= ?1 AND Lmax >= ?2", {bounds.lower, bounds.upper});
    }
    case Filter::Designation:
        if (in.designation.empty())
            return stop("Вы не ввели обозначение.");
        return select("cardan_begins(Nomer, ?1)", {in.designation});
    case Filter::FlangeSize:
        if (!in.flangeSelected)
            return stop(kNoFlange);
        // One bound value is enough because ?1 appears twice in kFlangeCondition.
        return select(std::string(kFlangeCondition), {in.flangeText});
    case Filter::JointSize:
        if (!in.jointSelected)
            return stop(kNoJoint);
        return select("cardan_begins(Sharnir, ?1)", {in.jointText});
    case Filter::Torque: {
        if (in.torqueHeld == 0)
            return stop("Момент не может =0.");
        const std::optional<std::int32_t> torque = parseShownWhole(in.torqueShown);
        if (!torque)
            return stop(notWhole(in.torqueShown));
        // The torque's decimal text, so that 5 finds 5, 50, 550 and 5000 N·m alike.
        return select("cardan_begins(CAST(Mmax AS TEXT), ?1)", {std::to_string(*torque)});
    }
    case Filter::FlangeAndJoint:
        if (!in.flangeSelected)
            return stop(kNoFlange);
        if (!in.jointSelected)
            return stop(kNoJoint);
        // The brackets in kFlangeCondition keep the OR from absorbing this AND. The joint text
        // binds as ?2.
        return select(std::string(kFlangeCondition) + " AND cardan_begins(Sharnir, ?2)",
                      {in.flangeText, in.jointText});
    }
    // Reached only when `filter` holds a value outside the enumerators, for example one cast from
    // an unchecked index.
    return stop("Неизвестный фильтр.");
}

std::string countMessage(Filter filter, int count) {
    if (filter == Filter::Length)
        return "Итого отфильтровано: " + std::to_string(count) + " валов\nС УЧЁТОМ 20 ММ ПО КРАЯМ.";
    return "Итого отфильтровано: " + std::to_string(count) + " поз.";
}

std::string emptyMessage(Filter filter) {
    if (filter == Filter::Length)
        return "Нет валов удовлетворяющему Вашему запросу по длине.";
    return "Нет валов удовлетворяющему Вашему запросу.";
}

std::string totalCaption(int count) {
    return "Всего: " + std::to_string(count) + " записей.";
}

// Stopped checks leave the dataset untouched with `reopened` false. A refused statement also
// reports `reopened` false.
FilterOutcome runFilter(cat::Dataset& kard, Filter filter, const FilterInputs& inputs) {
    FilterPlan plan = planFilter(filter, inputs);
    if (plan.stopped())
        return {Outcome::stopped(std::move(plan.message)), {}, false};
    const cat::Status reopened =
        kard.reopen(std::move(plan.statement.text), std::move(plan.statement.parameters));
    if (!reopened.ok())
        return {Outcome::failed(reopened.message()), {}, false};
    FilterOutcome outcome;
    outcome.reopened = true;
    // The count is read after the reopen, so it counts the rows the filter selected, not the
    // previous statement's rows.
    const int count = kard.recordCount();
    outcome.messages.push_back(countMessage(filter, count));
    if (count == 0)
        outcome.messages.push_back(emptyMessage(filter));
    return outcome;
}

// The base statement takes no bound values, and its status is passed through without a message.
cat::Status resetFilter(cat::Dataset& kard) {
    return kard.reopen(std::string(kBaseStatement));
}

} // namespace cardan::shaft_search

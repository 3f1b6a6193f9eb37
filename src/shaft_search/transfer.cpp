// The reserve checks of the transfer and the text it writes into Edit_Kardan; the copy of a
// catalogue record into a new one.
#include "shaft_search/transfer.h"

#include "catalogue/fields.h"
#include "catalogue/text.h"

#include <array>
#include <string_view>

namespace cardan::shaft_search {

namespace cat = catalogue;
namespace fields = catalogue::fields;

// Gives nullopt for a closed dataset or one with no current row. Otherwise it reads Lmin and Lmax
// twice: as text for the Edit_Kardan line and as numbers for the reserve checks.
std::optional<ShaftRecord> currentShaft(const cat::Dataset& kard) {
    if (!kard.isOpen() || kard.currentRow() < 0)
        return std::nullopt;
    ShaftRecord shaft;
    shaft.nomer = kard.readText(fields::Tab_Search_Kardan::Nomer);
    shaft.lminText = kard.readText(fields::Tab_Search_Kardan::Lmin);
    shaft.lmaxText = kard.readText(fields::Tab_Search_Kardan::Lmax);
    // The cast drops any fraction toward zero, so 750.9 becomes 750 mm.
    shaft.lminMm = static_cast<std::int64_t>(kard.readNumber(fields::Tab_Search_Kardan::Lmin));
    shaft.lmaxMm = static_cast<std::int64_t>(kard.readNumber(fields::Tab_Search_Kardan::Lmax));
    shaft.primeniaemost = kard.readText(fields::Tab_Search_Kardan::Primeniaemost);
    return shaft;
}

// The texts are joined exactly as read, so an empty Lmin and Lmax give "L= ...".
std::string editKardanText(const ShaftRecord& shaft) {
    return shaft.nomer + "   (L= " + shaft.lminText + "..." + shaft.lmaxText + " мм, см. " +
           shaft.primeniaemost + " ).";
}

namespace {

// Builds the warning for one end, "min" or "max", with the reserve that fell short appended.
std::string reserveWarning(std::string_view end, double reserve) {
    return "Внимание!\nЗапас по " + std::string(end) + " меньше 12 а именно " +
           cat::formatGeneral(reserve) + ".";
}

// Written as "not at least" so that an undefined reserve fails rather than passes.
bool shortOfLimit(double reserve) {
    return !(reserve >= kReserveLimitMm);
}

} // namespace

// The min end is checked before the max end, so when both are short only the min warning is shown.
// Example: lminHeld 760 with a shaft Lmin of 750 gives a reserve of 10, and the transfer stops;
// lmaxHeld 800 with an Lmax of 820 gives 20, which passes.
TransferOutcome transferShaft(const std::optional<ShaftRecord>& shaft, double lminHeld,
                              double lmaxHeld) {
    // Without a record both ranges count as 0, as an empty dataset reads.
    const double shaftMin = shaft ? static_cast<double>(shaft->lminMm) : 0.0;
    const double shaftMax = shaft ? static_cast<double>(shaft->lmaxMm) : 0.0;
    const double reserveAtMin = lminHeld - shaftMin;
    const double reserveAtMax = shaftMax - lmaxHeld;
    if (shortOfLimit(reserveAtMin))
        return {Outcome::stopped(reserveWarning("min", reserveAtMin)), std::nullopt};
    if (shortOfLimit(reserveAtMax))
        return {Outcome::stopped(reserveWarning("max", reserveAtMax)), std::nullopt};
    // Without a shaft, reserveAtMax is -lmaxHeld. So this line is reached only when lminHeld is at
    // least 12 and lmaxHeld is at most -12.
    if (!shaft)
        return {Outcome::stopped("Не выбран вал: вносить в главную форму нечего."), std::nullopt};
    return {Outcome::done(), editKardanText(*shaft)};
}

cat::Status copyCurrentShaft(cat::Dataset& kard) {
    if (!kard.isOpen() || kard.currentRow() < 0)
        return cat::Status::failed("Нет текущей записи: копировать нечего.");
    using namespace fields::Tab_Search_Kardan;
    // The nine fields carried into the copy; Nomer and Massa get fixed texts instead.
    static constexpr std::array<std::string_view, 9> kRepeated{
        Lmin, Lmax, L_vilki, Primeniaemost, Flanec_vxod, Flanec_vyxod, Sharnir, Proizvoditel, Mmax};
    // Read before the insert moves the current row onto the new record.
    std::array<cat::Value, kRepeated.size()> values;
    const int row = kard.currentRow();
    for (std::size_t i = 0; i < kRepeated.size(); ++i)
        values[i] = kard.value(row, kard.fieldIndex(kRepeated[i]));

    cat::Status status = kard.insert();
    if (!status.ok())
        return status;
    // Writes each value by the type it holds: whole numbers are widened to double before
    // writeNumber.
    auto write = [&](std::string_view field, const cat::Value& value) {
        if (const auto* text = std::get_if<std::string>(&value))
            return kard.writeText(field, *text);
        if (const auto* whole = std::get_if<std::int64_t>(&value))
            return kard.writeNumber(field, static_cast<double>(*whole));
        if (const auto* number = std::get_if<double>(&value))
            return kard.writeNumber(field, *number);
        return cat::Status::done(); // an empty field stays empty
    };
    // The first failed write stops the remaining writes and returns its status without posting.
    status = kard.writeText(Nomer, "Nomer");
    if (status.ok())
        status = kard.writeText(Massa, "Massa");
    for (std::size_t i = 0; status.ok() && i < kRepeated.size(); ++i)
        status = write(kRepeated[i], values[i]);
    if (!status.ok())
        return status;
    // Posting happens only after every write has succeeded.
    return kard.post();
}

} // namespace cardan::shaft_search

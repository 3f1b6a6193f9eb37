// The field tables of Form_Rashetov: every field under its control's name, for the
// window's binding and the calculator's JSON, and the fields of each tab on its own.
#include "records.h"

namespace cardan {

// Pairs the control's name, spelled exactly as the member, with a pointer to that member, so a
// field's name and its storage cannot drift apart.
#define FIELD(name)                                                                                \
    { #name, &RashetovValues::name }

namespace {

using Table = FieldTable<RashetovValues>;

const Table& koordinTohki() {
    // Built once, on the first call, and reused by later calls. The four brace groups are numbers,
    // texts, choices and flags, in the order the window-wide table below concatenates them; this
    // tab has no texts or choices.
    static const Table table{{FIELD(NE_L_red_m), FIELD(NE_L_har_kv_m), FIELD(NE_alfa_m_v),
                              FIELD(NE_alfa_m_h), FIELD(NE_alfa_рфк_m_h), FIELD(NE_L_nah_red_m),
                              FIELD(NE_L_kpp), FIELD(NE_L_har_kv_kpp), FIELD(NE_alfa_kpp_v),
                              FIELD(NE_alfa_kpp_h), FIELD(NE_Lx), FIELD(NE_Z)},
                             {},
                             {},
                             {FIELD(CheckBox_plus_or_)}};
    return table;
}

const Table& disbalans() {
    static const Table table{{FIELD(NE_DB_i), FIELD(NE_m_i), FIELD(NE_UDB), FIELD(NE_UDB_i),
                              FIELD(NE_m_i_1), FIELD(NE_UDB_1)},
                             {},
                             {},
                             {}};
    return table;
}

const Table& kritihHastoty() {
    // The only tab with texts: Edit_Model and StaticText39 are strings, so they sit in the second
    // group and not among the numbers.
    static const Table table{{FIELD(НЕ_Двиг), FIELD(НЕ_i_КПП), FIELD(Диам_наруж_вала),
                              FIELD(Диам_внутр_вала), FIELD(Длина_на_схеме), FIELD(НЕ_кард_вала),
                              FIELD(НЕ_критич_вала)},
                             {FIELD(Edit_Model), FIELD(StaticText39)},
                             {},
                             {}};
    return table;
}

const Table& resultUgly() {
    static const Table table{
        {FIELD(bv_1), FIELD(bv_2), FIELD(bh_1), FIELD(bh_2), FIELD(brez1), FIELD(brez2), FIELD(be)},
        {},
        {},
        {}};
    return table;
}

} // namespace

#undef FIELD

// Result_ugly breaks to the final return, so any value not matched by a case also gets the last
// tab's name.
std::string_view tabSheetName(RashetovTab tab) {
    switch (tab) {
    case RashetovTab::Koordin_tohki:
        return "TabSheet_Koordin_tohki";
    case RashetovTab::Disbalans:
        return "TabSheet_Disbalans";
    case RashetovTab::Kritih_hastoty:
        return "TabSheet_Kritih_hastoty";
    case RashetovTab::Result_ugly:
        break;
    }
    return "TabSheet_Result_ugly";
}

// The same fallthrough as tabSheetName: an unmatched value gets the Result_ugly table.
const FieldTable<RashetovValues>& tabFieldTable(RashetovTab tab) {
    switch (tab) {
    case RashetovTab::Koordin_tohki:
        return koordinTohki();
    case RashetovTab::Disbalans:
        return disbalans();
    case RashetovTab::Kritih_hastoty:
        return kritihHastoty();
    case RashetovTab::Result_ugly:
        break;
    }
    return resultUgly();
}

// The whole window: the tabs' tables joined in the order of the tabs.
template <> const FieldTable<RashetovValues>& fieldTable<RashetovValues>() {
    // Built once on the first call. Each kind is appended tab by tab, giving 12 + 6 + 7 + 7 = 32
    // numbers, 2 texts, no choices and 1 flag.
    static const Table table = [] {
        Table all;
        for (RashetovTab tab : {RashetovTab::Koordin_tohki, RashetovTab::Disbalans,
                                RashetovTab::Kritih_hastoty, RashetovTab::Result_ugly}) {
            const Table& part = tabFieldTable(tab);
            // Each kind is joined on its own, so within a kind the tab order is kept, but the
            // kinds are not interleaved.
            all.numbers.insert(all.numbers.end(), part.numbers.begin(), part.numbers.end());
            all.texts.insert(all.texts.end(), part.texts.begin(), part.texts.end());
            all.choices.insert(all.choices.end(), part.choices.begin(), part.choices.end());
            all.flags.insert(all.flags.end(), part.flags.begin(), part.flags.end());
        }
        return all;
    }();
    return table;
}

} // namespace cardan

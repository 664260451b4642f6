// Code lists of the CF-e layout shared by the schema and the coupon builder.
#pragma once

#include <string>
#include <vector>

namespace satemu::codes {

// ICMS40 also takes CST 50: sources disagree on it and one writer routes it there.
inline const std::vector<std::string> kIcms00Cst{"00", "20", "90"};
inline const std::vector<std::string> kIcms40Cst{"40", "41", "50", "60"};
inline const std::vector<std::string> kIcmsSn102Csosn{"102", "300", "400", "500"};
inline const std::vector<std::string> kIcmsSn900Csosn{"900"};
inline const std::vector<std::string> kOrig{"0", "1", "2", "3", "4", "5", "6", "7", "8"};

inline const std::vector<std::string> kPisAliqCst{"01", "02", "05"};
inline const std::vector<std::string> kPisQtdeCst{"03"};
inline const std::vector<std::string> kPisNtCst{"04", "06", "07", "08", "09"};
// The strict lists are 49 for *SN and 99 for *Outr; sources disagree (writers send *Outr for
// every CST from 49 on and *SN for any CST under Simples Nacional), so both take the whole table.
inline const std::vector<std::string> kPisAnyCst{
    "01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55", "56",
    "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"};
inline const std::vector<std::string> kPisOutrCst{"49", "50", "51", "52", "53", "54", "55", "56",
                                                  "60", "61", "62", "63", "64", "65", "66", "67",
                                                  "70", "71", "72", "73", "74", "75", "98", "99"};

// Both lists of payment codes: the newer codes are not tied to one layout version.
inline const std::vector<std::string> kCMP{"01", "02", "03", "04", "05", "10", "11", "12",
                                           "13", "15", "16", "17", "18", "19", "90", "99"};

}  // namespace satemu::codes

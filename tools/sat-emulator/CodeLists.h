// Code lists of the CF-e layout shared by the schema and the coupon builder.
#pragma once

#include <string>
#include <vector>

namespace satemu::codes {

// The layout's lists, strict: ICMS40 takes 40, 41 and 60 (not 50, the suspension, though one writer
// routes it there); PISSN and COFINSSN take 49 only, PISOutr and COFINSOutr 99 only (writers that send
// *SN with any CST under Simples Nacional or *Outr for every CST from 49 on are refused, as a device
// that follows the lists refuses them).
inline const std::vector<std::string> kIcms00Cst{"00", "20", "90"};
inline const std::vector<std::string> kIcms40Cst{"40", "41", "60"};
inline const std::vector<std::string> kIcmsSn102Csosn{"102", "300", "400", "500"};
inline const std::vector<std::string> kIcmsSn900Csosn{"900"};
inline const std::vector<std::string> kOrig{"0", "1", "2", "3", "4", "5", "6", "7", "8"};

inline const std::vector<std::string> kPisAliqCst{"01", "02", "05"};
inline const std::vector<std::string> kPisQtdeCst{"03"};
inline const std::vector<std::string> kPisNtCst{"04", "06", "07", "08", "09"};
inline const std::vector<std::string> kPisSnCst{"49"};
inline const std::vector<std::string> kPisOutrCst{"99"};

// Both lists of payment codes: the newer codes are not tied to one layout version.
inline const std::vector<std::string> kCMP{"01", "02", "03", "04", "05", "10", "11", "12",
                                           "13", "15", "16", "17", "18", "19", "90", "99"};

}  // namespace satemu::codes

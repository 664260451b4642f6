/*
 * Holds, for each CF-e enumeration, a compile-time std::array of value and code pairs that the
 * conversions in CFeCodes.h search from front to back. Because both directions stop at the first
 * match, an entry that repeats an earlier value works only for reading, and one that repeats an
 * earlier code works only for writing. The order of entries is therefore part of a list's meaning.
 * The first entry is also what FirstValue returns.
 */
#pragma once

#include <array>
#include <string_view>

#include "sat/cfe/CFeEnums.h"

// The code list of every CF-e enumeration: value -> code written, and the
// codes accepted when reading. A value may appear more than once (read-only
// aliases); the first entry of a value is the code it writes, and a code read
// maps to the first entry that carries it.

namespace cfe {

// Pairs one enumeration value with one code text. codigo views a string literal, so an entry holds
// no storage of its own.
template <class E>
struct TCodeEntry {
    E valor;
    std::string_view codigo;
};

// Specialised for each enumeration: Nome (the tag, for messages) and Itens.
template <class E>
struct TCodeList;

template <>
struct TCodeList<TTipoAmbiente> {
    static constexpr std::string_view Nome = "tpAmb";
    // The count in each std::array must match its entries. Too few entries is a compile error,
    // while too many silently adds entries holding the enumeration's zero value and an empty code,
    // which a read of an empty code could then match.
    static constexpr std::array<TCodeEntry<TTipoAmbiente>, 2> Itens{
        {{taProducao, "1"}, {taHomologacao, "2"}}};
};

// "0" is accepted on reading as the normal regime (older layouts wrote it).
template <>
struct TCodeList<TRegTrib> {
    static constexpr std::string_view Nome = "cRegTrib";
    // Reading "0" or "3" both give RTRegimeNormal, but it always writes "3" because that entry
    // comes first.
    static constexpr std::array<TCodeEntry<TRegTrib>, 3> Itens{
        {{RTSimplesNacional, "1"}, {RTRegimeNormal, "3"}, {RTRegimeNormal, "0"}}};
};

template <>
struct TCodeList<TRegTribISSQN> {
    static constexpr std::string_view Nome = "cRegTribISSQN";
    // Here value and code line up: RTISSNenhum writes "0" and each following value writes the next
    // digit.
    static constexpr std::array<TCodeEntry<TRegTribISSQN>, 7> Itens{{{RTISSNenhum, "0"},
                                                                     {RTISSMicroempresaMunicipal, "1"},
                                                                     {RTISSEstimativa, "2"},
                                                                     {RTISSSociedadeProfissionais, "3"},
                                                                     {RTISSCooperativa, "4"},
                                                                     {RTISSMEI, "5"},
                                                                     {RTISSMEEPP, "6"}}};
};

template <>
struct TCodeList<TIndRatISSQN> {
    static constexpr std::string_view Nome = "indRatISSQN";
    // Letter codes match without regard to case, so "s" reads as irSim, while irSim always writes
    // "S".
    static constexpr std::array<TCodeEntry<TIndRatISSQN>, 2> Itens{{{irSim, "S"}, {irNao, "N"}}};
};

template <>
struct TCodeList<TIndRegra> {
    static constexpr std::string_view Nome = "indRegra";
    static constexpr std::array<TCodeEntry<TIndRegra>, 2> Itens{
        {{irArredondamento, "A"}, {irTruncamento, "T"}}};
};

template <>
struct TCodeList<TIndIncFisc> {
    static constexpr std::string_view Nome = "indIncFisc";
    // Codes start at "1", so they are not the int values: iiSim is 0 underneath but writes "1".
    static constexpr std::array<TCodeEntry<TIndIncFisc>, 2> Itens{{{iiSim, "1"}, {iiNao, "2"}}};
};

template <>
struct TCodeList<TCodigoMP> {
    static constexpr std::string_view Nome = "cMP";
    // The codes have gaps (nothing from "06" to "09", nor "14"). From mpValeAlimentacao on, the
    // code no longer follows the int value: mpValeAlimentacao is 5 underneath but writes "10", and
    // a read of "14" finds nothing.
    static constexpr std::array<TCodeEntry<TCodigoMP>, 15> Itens{{{mpDinheiro, "01"},
                                                                  {mpCheque, "02"},
                                                                  {mpCartaodeCredito, "03"},
                                                                  {mpCartaodeDebito, "04"},
                                                                  {mpCreditoLoja, "05"},
                                                                  {mpValeAlimentacao, "10"},
                                                                  {mpValeRefeicao, "11"},
                                                                  {mpValePresente, "12"},
                                                                  {mpValeCombustivel, "13"},
                                                                  {mpBoletoBancario, "15"},
                                                                  {mpDepositoBancario, "16"},
                                                                  {mpPagamentoInstantaneo, "17"},
                                                                  {mpTransferenciaBancaria, "18"},
                                                                  {mpProgramaFidelidade, "19"},
                                                                  {mpOutros, "99"}}};
};

template <>
struct TCodeList<TOrigemMercadoria> {
    static constexpr std::string_view Nome = "Orig";
    // Each origin writes its own int value as a single digit, from "0" to "8".
    static constexpr std::array<TCodeEntry<TOrigemMercadoria>, 9> Itens{
        {{oeNacional, "0"},
         {oeEstrangeiraImportacaoDireta, "1"},
         {oeEstrangeiraAdquiridaBrasil, "2"},
         {oeNacionalConteudoImportacaoSuperior40, "3"},
         {oeNacionalProcessosBasicos, "4"},
         {oeNacionalConteudoImportacaoInferiorIgual40, "5"},
         {oeEstrangeiraImportacaoDiretaSemSimilar, "6"},
         {oeEstrangeiraAdquiridaBrasilSemSimilar, "7"},
         {oeNacionalConteudoImportacaoSuperior70, "8"}}};
};

template <>
struct TCodeList<TCSTIcms> {
    static constexpr std::string_view Nome = "CST";
    // Several values share a code. "10", "41" and "90" read back as cst10, cst41 and cst90, never
    // as cstPart10, cstRep41, cstPart90 or cstICMSOutraUF, which can only be written. An empty
    // code reads as cstVazio, and "sn" or "SN" reads as cstICMSSN.
    static constexpr std::array<TCodeEntry<TCSTIcms>, 20> Itens{
        {{cst00, "00"},     {cst10, "10"},    {cst20, "20"},  {cst30, "30"},          {cst40, "40"},
         {cst41, "41"},     {cst45, "45"},    {cst50, "50"},  {cst51, "51"},          {cst60, "60"},
         {cst70, "70"},     {cst80, "80"},    {cst81, "81"},  {cst90, "90"},          {cstPart10, "10"},
         {cstPart90, "90"}, {cstRep41, "41"}, {cstVazio, ""}, {cstICMSOutraUF, "90"}, {cstICMSSN, "SN"}}};
};

template <>
struct TCodeList<TCSOSNIcms> {
    static constexpr std::string_view Nome = "CSOSN";
    // csosnVazio comes first with the empty code, so FirstValue<TCSOSNIcms>() is csosnVazio and an
    // empty CSOSN reads as it.
    static constexpr std::array<TCodeEntry<TCSOSNIcms>, 11> Itens{{{csosnVazio, ""},
                                                                   {csosn101, "101"},
                                                                   {csosn102, "102"},
                                                                   {csosn103, "103"},
                                                                   {csosn201, "201"},
                                                                   {csosn202, "202"},
                                                                   {csosn203, "203"},
                                                                   {csosn300, "300"},
                                                                   {csosn400, "400"},
                                                                   {csosn500, "500"},
                                                                   {csosn900, "900"}}};
};

template <>
struct TCodeList<TCstPis> {
    // Nome here is a phrase for messages rather than a tag name.
    static constexpr std::string_view Nome = "CST do PIS";
    // The codes have gaps, such as "09" to "49" and "75" to "98", and any code in a gap fails
    // FromCode.
    static constexpr std::array<TCodeEntry<TCstPis>, 33> Itens{
        {{pis01, "01"}, {pis02, "02"}, {pis03, "03"}, {pis04, "04"}, {pis05, "05"}, {pis06, "06"},
         {pis07, "07"}, {pis08, "08"}, {pis09, "09"}, {pis49, "49"}, {pis50, "50"}, {pis51, "51"},
         {pis52, "52"}, {pis53, "53"}, {pis54, "54"}, {pis55, "55"}, {pis56, "56"}, {pis60, "60"},
         {pis61, "61"}, {pis62, "62"}, {pis63, "63"}, {pis64, "64"}, {pis65, "65"}, {pis66, "66"},
         {pis67, "67"}, {pis70, "70"}, {pis71, "71"}, {pis72, "72"}, {pis73, "73"}, {pis74, "74"},
         {pis75, "75"}, {pis98, "98"}, {pis99, "99"}}};
};

template <>
struct TCodeList<TCstCofins> {
    static constexpr std::string_view Nome = "CST da COFINS";
    // Same codes in the same order as the PIS list, so equal code texts map to enumerators at the
    // same position in both lists.
    static constexpr std::array<TCodeEntry<TCstCofins>, 33> Itens{
        {{cof01, "01"}, {cof02, "02"}, {cof03, "03"}, {cof04, "04"}, {cof05, "05"}, {cof06, "06"},
         {cof07, "07"}, {cof08, "08"}, {cof09, "09"}, {cof49, "49"}, {cof50, "50"}, {cof51, "51"},
         {cof52, "52"}, {cof53, "53"}, {cof54, "54"}, {cof55, "55"}, {cof56, "56"}, {cof60, "60"},
         {cof61, "61"}, {cof62, "62"}, {cof63, "63"}, {cof64, "64"}, {cof65, "65"}, {cof66, "66"},
         {cof67, "67"}, {cof70, "70"}, {cof71, "71"}, {cof72, "72"}, {cof73, "73"}, {cof74, "74"},
         {cof75, "75"}, {cof98, "98"}, {cof99, "99"}}};
};

}  // namespace cfe

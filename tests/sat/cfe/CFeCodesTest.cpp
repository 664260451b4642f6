/*
 * Tests the code tables that map each layout enum to its text code. ToCode writes a code. FromCode
 * reads one and throws ECFeErro on an unknown code, while TryFromCode returns an empty optional
 * instead. FirstValue gives the entry that lenient reading falls back to. Each TCodeList<E>::Itens
 * lists value and code pairs, and several values may share one code.
 */
#include <gtest/gtest.h>

#include "sat/cfe/CFeCodes.h"

namespace cfe {
namespace {

TEST(CFeCodes, EveryValueOfEveryListWritesAndReadsBackItsCode) {
    // For each pair, reading its code and reading the code written for its value must give the
    // same result; this holds even where two values share a code.
    auto roundTrip = [](auto list) {
        for (const auto& entry : list) {
            using E = decltype(entry.valor);
            // Aliases map back to the first value carrying the code.
            EXPECT_EQ(ToCode(FromCode<E>(entry.codigo)), ToCode(FromCode<E>(ToCode(entry.valor))));
        }
    };
    roundTrip(TCodeList<TTipoAmbiente>::Itens);
    roundTrip(TCodeList<TRegTrib>::Itens);
    roundTrip(TCodeList<TRegTribISSQN>::Itens);
    roundTrip(TCodeList<TIndRatISSQN>::Itens);
    roundTrip(TCodeList<TIndRegra>::Itens);
    roundTrip(TCodeList<TIndIncFisc>::Itens);
    roundTrip(TCodeList<TCodigoMP>::Itens);
    roundTrip(TCodeList<TOrigemMercadoria>::Itens);
    roundTrip(TCodeList<TCSTIcms>::Itens);
    roundTrip(TCodeList<TCSOSNIcms>::Itens);
    roundTrip(TCodeList<TCstPis>::Itens);
    roundTrip(TCodeList<TCstCofins>::Itens);
}

TEST(CFeCodes, CodesOfTheLayout) {
    EXPECT_EQ(ToCode(taProducao), "1");
    EXPECT_EQ(ToCode(RTRegimeNormal), "3");
    EXPECT_EQ(ToCode(RTISSMEEPP), "6");
    EXPECT_EQ(ToCode(irNao), "N");
    EXPECT_EQ(ToCode(irTruncamento), "T");
    EXPECT_EQ(ToCode(iiSim), "1");
    EXPECT_EQ(ToCode(mpValeCombustivel), "13");
    EXPECT_EQ(ToCode(mpOutros), "99");
    EXPECT_EQ(ToCode(oeNacionalConteudoImportacaoSuperior70), "8");
    EXPECT_EQ(ToCode(cst45), "45");
    EXPECT_EQ(ToCode(cstPart90), "90");
    EXPECT_EQ(ToCode(cstVazio), "");
    EXPECT_EQ(ToCode(csosn900), "900");
    EXPECT_EQ(ToCode(pis49), "49");
    EXPECT_EQ(ToCode(cof75), "75");
}

TEST(CFeCodes, ReadingIgnoresCaseAndTakesTheFirstValueOfACode) {
    EXPECT_EQ(FromCode<TIndRatISSQN>("n"), irNao);
    EXPECT_EQ(FromCode<TCSTIcms>("90"), cst90);
    EXPECT_EQ(FromCode<TCSTIcms>("sn"), cstICMSSN);
    // "0" reads as RTRegimeNormal, but RTRegimeNormal writes "3", so reading and writing are not
    // inverse for every code.
    EXPECT_EQ(FromCode<TRegTrib>("0"), RTRegimeNormal);
    EXPECT_EQ(ToCode(RTRegimeNormal), "3");
}

TEST(CFeCodes, UnknownCodesAreReportedWithFieldAndCode) {
    EXPECT_FALSE(TryFromCode<TCstPis>("48").has_value());
    // A leading blank is not trimmed, so " 102" counts as unknown.
    EXPECT_FALSE(TryFromCode<TCSOSNIcms>(" 102").has_value());
    try {
        FromCode<TCstCofins>("10");
        FAIL() << "no error for an unknown code";
    } catch (const ECFeErro& e) {
        // The message names the field and quotes the code it rejected.
        EXPECT_STREQ(e.what(), "Código inválido para CST da COFINS: \"10\"");
    }
    // A value outside the table cannot be written either.
    EXPECT_THROW(ToCode(static_cast<TCodigoMP>(99)), ECFeErro);
}

TEST(CFeCodes, FirstValuesAreTheLenientFallbacks) {
    EXPECT_EQ(FirstValue<TCSOSNIcms>(), csosnVazio);
    EXPECT_EQ(FirstValue<TCstPis>(), pis01);
    EXPECT_EQ(FirstValue<TCodigoMP>(), mpDinheiro);
    EXPECT_EQ(FirstValue<TTipoAmbiente>(), taProducao);
}

}  // namespace
}  // namespace cfe

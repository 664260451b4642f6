// Every position of every option list, and the first position past each end.
#include "issuing/configuracao/OpcoesSAT.h"

#include <gtest/gtest.h>

#include <vector>

#include "issuing/empresa/NumeroCaixa.h"

namespace {

using namespace issuing;

// Each position from 0 up to the last must map to the expected value; -1 and the first position
// past the end (3 for a three-entry list) must throw EOpcaoInvalida.
template <typename E, typename F>
void ConfereLista(F escolhe, const std::vector<E>& esperados, const char* ajuste) {
    for (std::size_t i = 0; i < esperados.size(); ++i) {
        EXPECT_EQ(escolhe(static_cast<int>(i)), esperados[i]) << ajuste << " " << i;
    }
    EXPECT_THROW(escolhe(-1), EOpcaoInvalida) << ajuste;
    try {
        escolhe(static_cast<int>(esperados.size()));
        ADD_FAILURE() << ajuste << " aceitou a posição " << esperados.size();
    } catch (const EOpcaoInvalida& e) {
        // The rejection message must name the setting, so a bad database value can be traced to
        // its column.
        EXPECT_NE(std::string(e.what()).find(ajuste), std::string::npos) << e.what();
    }
}

// Each list is checked in order; positions are the stored integers and the last argument is the
// column name the error must mention.
TEST(OpcoesSATTest, EachListByPositionAndName) {
    using M = sat::TFiscalSATModelo;
    ConfereLista<M>(ModeloSAT, {M::satNenhum, M::satDinamico_cdecl, M::satDinamico_stdcall}, "SAT_MODELO");
    ConfereLista<cfe::TTipoAmbiente>(TipoAmbiente, {cfe::taProducao, cfe::taHomologacao}, "AMBIENTE_SAT");
    ConfereLista<cfe::TRegTribISSQN>(
        RegimeISSQN,
        {cfe::RTISSMicroempresaMunicipal, cfe::RTISSEstimativa, cfe::RTISSSociedadeProfissionais,
         cfe::RTISSCooperativa, cfe::RTISSMEI, cfe::RTISSMEEPP, cfe::RTISSNenhum},
        "EMPRESA.CRT_ISSQN");
    using I = sat::TTipoInterface;
    ConfereLista<I>(TipoInterface, {I::infETHE, I::infWIFI}, "SAT_TIPO_REDE");
    using L = sat::TTipoLan;
    ConfereLista<L>(TipoLan, {L::lanDHCP, L::lanPPPoE, L::lanIPFIX}, "SAT_PROTOCOLO_REDE");
    using S = sat::TSegSemFio;
    ConfereLista<S>(SegSemFio,
                    {S::segNONE, S::segWEP, S::segWPA, S::segWPA2, S::segWPA_PERSONAL, S::segWPA_ENTERPRISE},
                    "SAT_WIFI_SEG");
    using P = sat::TFiscalPosPrinterModelo;
    ConfereLista<P>(
        ModeloImpressora,
        {P::ppTexto, P::ppEscPosEpson, P::ppEscBematech, P::ppEscDaruma, P::ppEscElgin, P::ppEscDiebold},
        "SAT_POS_MODELO");
    using C = sat::TFiscalPosPaginaCodigo;
    ConfereLista<C>(PaginaImpressora,
                    {C::pcNone, C::pc437, C::pc850, C::pc852, C::pc860, C::pcUTF8, C::pc1252},
                    "SAT_POS_PAGCODIGO");
}

// The tax regime has three valid positions but two results: 1 and 2 both give the normal regime,
// and -1 and 3 throw.
TEST(OpcoesSATTest, TaxRegimeTakesTwoAsOne) {
    EXPECT_EQ(RegimeTributario(0), cfe::RTSimplesNacional);
    EXPECT_EQ(RegimeTributario(1), cfe::RTRegimeNormal);
    EXPECT_EQ(RegimeTributario(2), cfe::RTRegimeNormal);
    EXPECT_THROW(RegimeTributario(3), EOpcaoInvalida);
    EXPECT_THROW(RegimeTributario(-1), EOpcaoInvalida);
}

TEST(OpcoesSATTest, TerminalNumberAsWholeNumber) {
    const struct {
        const char* texto;
        unsigned valor;
    } bons[] = {{"001", 1}, {"1", 1}, {"0", 0}, {" 12", 12}, {"+7", 7}, {"999", 999}};
    for (const auto& caso : bons) EXPECT_EQ(NumeroCaixa(caso.texto), caso.valor) << caso.texto;
    // A trailing space, a minus sign, a decimal point, letters, an empty string and a number too
    // large for the type all throw, each with the input quoted in the message.
    for (const char* ruim : {"", " ", "abc", "1a", "12 ", "-1", "1.0", "99999999999"}) {
        try {
            NumeroCaixa(ruim);
            ADD_FAILURE() << "aceitou '" << ruim << "'";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(ruim) + "' não é um valor inteiro válido");
        }
    }
}

}  // namespace

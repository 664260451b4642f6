/*
 * Maps the integer settings from the configuration and the company row onto the SAT component's
 * enumerations, by position in a fixed list per setting. Every mapper goes through Escolhe, so the
 * order of each list is what a stored number means. Reordering a list, or inserting into it,
 * changes what existing settings select.
 */
#include "issuing/configuracao/OpcoesSAT.h"

#include <array>
#include <cstddef>

namespace issuing {

namespace {

template <typename E, std::size_t N>
E Escolhe(const char* ajuste, int posicao, const std::array<E, N>& lista) {
    // Negative values and values past the end are both rejected. For example, SAT_MODELO = 3
    // against three options reports "(opções de 0 a 2)".
    if (posicao < 0 || static_cast<std::size_t>(posicao) >= N) {
        throw EOpcaoInvalida("Configuração inválida: " + std::string(ajuste) + " = " +
                             std::to_string(posicao) + " (opções de 0 a " + std::to_string(N - 1) + ")");
    }
    return lista[static_cast<std::size_t>(posicao)];
}

}  // namespace

sat::TFiscalSATModelo ModeloSAT(int posicao) {
    using M = sat::TFiscalSATModelo;
    static constexpr std::array lista{M::satNenhum, M::satDinamico_cdecl, M::satDinamico_stdcall};
    return Escolhe("SAT_MODELO", posicao, lista);
}

cfe::TTipoAmbiente TipoAmbiente(int posicao) {
    static constexpr std::array lista{cfe::taProducao, cfe::taHomologacao};
    return Escolhe("AMBIENTE_SAT", posicao, lista);
}

cfe::TRegTrib RegimeTributario(int crt) {
    // Simples Nacional above its sub-limit (2) pays as the normal regime.
    static constexpr std::array lista{cfe::RTSimplesNacional, cfe::RTRegimeNormal};
    // CRT 0 gives Simples Nacional, and 1 and 2 give the normal regime; 3 or more throws.
    return Escolhe("EMPRESA.CRT", crt == 2 ? 1 : crt, lista);
}

cfe::TRegTribISSQN RegimeISSQN(int posicao) {
    // RTISSNenhum, meaning no ISSQN regime, is the last position, 6.
    static constexpr std::array lista{cfe::RTISSMicroempresaMunicipal,
                                      cfe::RTISSEstimativa,
                                      cfe::RTISSSociedadeProfissionais,
                                      cfe::RTISSCooperativa,
                                      cfe::RTISSMEI,
                                      cfe::RTISSMEEPP,
                                      cfe::RTISSNenhum};
    return Escolhe("EMPRESA.CRT_ISSQN", posicao, lista);
}

sat::TTipoInterface TipoInterface(int posicao) {
    using T = sat::TTipoInterface;
    static constexpr std::array lista{T::infETHE, T::infWIFI};
    return Escolhe("SAT_TIPO_REDE", posicao, lista);
}

sat::TTipoLan TipoLan(int posicao) {
    using T = sat::TTipoLan;
    static constexpr std::array lista{T::lanDHCP, T::lanPPPoE, T::lanIPFIX};
    return Escolhe("SAT_PROTOCOLO_REDE", posicao, lista);
}

sat::TSegSemFio SegSemFio(int posicao) {
    using S = sat::TSegSemFio;
    static constexpr std::array lista{S::segNONE, S::segWEP,          S::segWPA,
                                      S::segWPA2, S::segWPA_PERSONAL, S::segWPA_ENTERPRISE};
    return Escolhe("SAT_WIFI_SEG", posicao, lista);
}

sat::TFiscalPosPrinterModelo ModeloImpressora(int posicao) {
    using M = sat::TFiscalPosPrinterModelo;
    static constexpr std::array lista{M::ppTexto,     M::ppEscPosEpson, M::ppEscBematech,
                                      M::ppEscDaruma, M::ppEscElgin,    M::ppEscDiebold};
    return Escolhe("SAT_POS_MODELO", posicao, lista);
}

sat::TFiscalPosPaginaCodigo PaginaImpressora(int posicao) {
    using P = sat::TFiscalPosPaginaCodigo;
    static constexpr std::array lista{P::pcNone, P::pc437,  P::pc850, P::pc852,
                                      P::pc860,  P::pcUTF8, P::pc1252};
    // Position 0, pcNone, selects no code page; UTF-8 is position 5.
    return Escolhe("SAT_POS_PAGCODIGO", posicao, lista);
}

}  // namespace issuing

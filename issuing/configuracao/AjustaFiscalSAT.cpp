/*
 * Sets the SAT component from the company row, the technical data and the shop's settings before
 * the component is initialised. Both records are reloaded first, because every later field reads
 * their current rows. Regimes and options pass through the OpcoesSAT lists, which throw for an
 * out-of-range value. The coupon folders are created before their paths are handed to the
 * component's file settings.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "data/settings/FuncoesPAF.h"
#include "issuing/configuracao/ConfiguracaoSAT.h"
#include "issuing/configuracao/OpcoesSAT.h"
#include "issuing/empresa/ConfigEmpresa.h"
#include "issuing/empresa/NumeroCaixa.h"
#include "issuing/fiscal/DmFiscal.h"
#include "platform/core/NumberFormat.h"
#include "records/zarvell/DmZarvell.h"

namespace issuing {

namespace {

// The layout version as typed on either kind of keyboard: "0.08" or "0,08".
double VersaoLayout(const std::string& texto) {
    std::string regional = texto;
    for (char& c : regional) {
        // Every point becomes a comma, so "0.08" and "0,08" both reach StrToFloat as "0,08".
        if (c == '.') c = ',';
    }
    return rtl::StrToFloat(regional);
}

std::uint16_t PaginaDeCodigo(std::int32_t pagina) {
    // Only 0 to 65535 fit the component's field: -1 or 70000 throw EOpcaoInvalida naming
    // SAT_PAG_CODIGO.
    if (pagina < 0 || pagina > std::numeric_limits<std::uint16_t>::max()) {
        throw EOpcaoInvalida("Configuração inválida: SAT_PAG_CODIGO = " + std::to_string(pagina));
    }
    return static_cast<std::uint16_t>(pagina);
}

// "SAT/CFeVenda/" below the program's folder, with the platform's separator.
std::filesystem::path PastaCupons(const std::filesystem::path& pastaPrograma, const char* nome) {
    // The empty last element gives the path a trailing separator, as in
    // pastaPrograma/SAT/CFeVenda/.
    return pastaPrograma / "SAT" / nome / "";
}

}  // namespace

void AjustaFiscalSAT(records::TDmZarvell& zarvell, const TConfigEmpresa& config, TDmFiscal& fiscal,
                     const std::filesystem::path& pastaPrograma) {
    zarvell.Dados_Empresa(zarvell.ctx.idEmpresa);
    zarvell.Dados_DadosTecnicos();
    const db::TClientDataSet& empresa = zarvell.CdsEmpresa;

    // CRT 2 is folded into the normal regime by RegimeTributario; CRT 3 or above throws.
    const cfe::TRegTrib regime = RegimeTributario(static_cast<int>(empresa.FieldByName("CRT").AsInteger()));
    const cfe::TIndRatISSQN rateio =
        empresa.FieldByName("RATEIO_ISSQN").AsString() == "S" ? cfe::irNao : cfe::irSim;

    const std::filesystem::path venda = PastaCupons(pastaPrograma, "CFeVenda");
    const std::filesystem::path cancelamento = PastaCupons(pastaPrograma, "CFeCanc");
    const std::filesystem::path envio = PastaCupons(pastaPrograma, "Envio");
    for (const auto& pasta : {venda, cancelamento, envio}) {
        // Only the last level: without the SAT folder nothing is made, and
        // the component reports the missing folder when it saves a coupon.
        std::error_code erro;
        // The error_code overload never throws: an existing folder or a failure is passed over
        // silently.
        std::filesystem::create_directory(pasta, erro);
    }

    sat::TFiscalSAT& sat = fiscal.FiscalSAT1;
    sat.SetModelo(ModeloSAT(config.sSAT_MODELO));
    sat.SetArqLOG(config.sPATH_ARQ_LOG_SAT);
    sat.SetNomeDLL(config.sNOME_DLL_SAT);

    sat::TFiscalSATConfig& c = sat.Config();
    c.ide_numeroCaixa = NumeroCaixa(zarvell.PAFECF.gCaixa);
    c.ide_tpAmb = TipoAmbiente(config.sAMBIENTE_SAT);
    c.ide_CNPJ = zarvell.CdsDadosTecnicos.FieldByName("CNPJ").AsString();
    c.emit_CNPJ = empresa.FieldByName("CNPJ_CPF").AsString();
    c.emit_IE = empresa.FieldByName("INSCRICAO_RG").AsString();
    c.emit_IM = empresa.FieldByName("INSC_MUNIC").AsString();
    c.emit_cRegTrib = regime;
    c.emit_cRegTribISSQN = RegimeISSQN(static_cast<int>(empresa.FieldByName("CRT_ISSQN").AsInteger()));
    c.emit_indRatISSQN = rateio;
    c.PaginaDeCodigo = PaginaDeCodigo(config.sSAT_PAG_CODIGO);
    c.SetEhUTF8(config.sSAT_UTF8 == "S");
    c.infCFe_versaoDadosEnt = VersaoLayout(config.sSAT_VERSAO);

    sat::TFiscalSATConfigArquivos& arquivos = sat.ConfigArquivos();
    arquivos.SetPastaCFeVenda(venda.string());
    arquivos.SetPastaCFeCancelamento(cancelamento.string());
    arquivos.SetPastaEnvio(envio.string());
    // Each file flag is on only for exactly "S"; any other value turns it off.
    arquivos.SalvarCFe = config.sSALVAR_CFES == "S";
    arquivos.SalvarCFeCanc = config.sSALVAR_CEF_CANC == "S";
    arquivos.SalvarEnvio = config.sSALVAR_ENVIO_SAT == "S";
    arquivos.SepararPorCNPJ = config.sSAT_SEPARAR_CNPJ == "S";
    arquivos.SepararPorMes = config.sSAT_SEPARAR_MES == "S";
}

}  // namespace issuing

/*
 * Resolves the folders where copies of the XML are kept. The setters normalise a folder by
 * trimming it and stripping trailing separators. The getters fill an empty folder lazily with a
 * default under the executable's folder, which is why the cached fields are mutable. CalcPath
 * builds on PastaCFeVenda, adds the CNPJ and year-month levels, and passes the result to the
 * owner's OnCalcPath before adding the final delimiter.
 */
#include "sat/device/FiscalSATConfigArquivos.h"

#include <cstdio>
#include <filesystem>

#include "platform/core/ExecutablePath.h"
#include "platform/core/Text.h"
#include "sat/device/FiscalSAT.h"
#include "sat/device/FiscalSATErro.h"
#include "sat/device/SATTexto.h"

namespace sat {

namespace {

// The loop strips every trailing separator, so "C:\SAT\\/" becomes "C:\SAT"; a value made only of
// separators ends empty and then reads as the default.
std::string SemDelimitadorFinal(const std::string& pasta) {
    std::string resultado = platform::Trimmed(pasta);
    while (!resultado.empty() && (resultado.back() == '\\' || resultado.back() == '/')) resultado.pop_back();
    return resultado;
}

}  // namespace

TFiscalSATConfigArquivos::TFiscalSATConfigArquivos(TFiscalSAT* owner) : owner_(owner) {
    if (owner_ == nullptr) throw EFiscalSATErro("Dono de TFiscalSATConfig deve ser TFiscalSAT");
}

const std::string& TFiscalSATConfigArquivos::PastaOuPadrao(std::string& pasta, const char* padrao) const {
    // The default is written into the field itself, so it is built once and later calls return a
    // reference to the same string.
    if (pasta.empty()) pasta = ComDelimitador(CaminhoParaTexto(platform::ExecutableDirectory())) + padrao;
    return pasta;
}

const std::string& TFiscalSATConfigArquivos::PastaCFeVenda() const {
    return PastaOuPadrao(pastaCFeVenda_, "Vendas");
}

const std::string& TFiscalSATConfigArquivos::PastaCFeCancelamento() const {
    return PastaOuPadrao(pastaCFeCancelamento_, "Cancelamentos");
}

const std::string& TFiscalSATConfigArquivos::PastaEnvio() const {
    return PastaOuPadrao(pastaEnvio_, "Enviado");
}

void TFiscalSATConfigArquivos::SetPastaCFeVenda(const std::string& pasta) {
    pastaCFeVenda_ = SemDelimitadorFinal(pasta);
}

void TFiscalSATConfigArquivos::SetPastaCFeCancelamento(const std::string& pasta) {
    pastaCFeCancelamento_ = SemDelimitadorFinal(pasta);
}

void TFiscalSATConfigArquivos::SetPastaEnvio(const std::string& pasta) {
    pastaEnvio_ = SemDelimitadorFinal(pasta);
}

std::string TFiscalSATConfigArquivos::CalcPath(const std::string& pasta, const std::string& CNPJ,
                                               rtl::TDateTime data) const {
    std::string resultado = platform::Trimmed(pasta).empty() ? PastaCFeVenda() : SemDelimitadorFinal(pasta);

    if (SepararPorCNPJ) {
        const std::string cnpj = platform::Trimmed(CNPJ).empty()
                                     ? platform::Trimmed(owner_->Config().emit_CNPJ)
                                     : platform::Trimmed(CNPJ);
        // A blank CNPJ with a blank emit_CNPJ adds no level at all.
        if (!cnpj.empty()) resultado = ComDelimitador(resultado) + cnpj;
    }

    if (SepararPorMes) {
        // A zero date stands for the current moment.
        const rtl::DateTimeParts partes = rtl::DecodeDateTime(data == 0 ? rtl::Now() : data);
        char anoMes[16];
        std::snprintf(anoMes, sizeof anoMes, "%04d%02d", partes.year, partes.month);
        // The month is padded to two digits after the four-digit year; the level is skipped when
        // that text already appears anywhere in the path.
        if (resultado.find(anoMes) == std::string::npos) resultado = ComDelimitador(resultado) + anoMes;
    }

    // The handler sees the path without its trailing delimiter, and the CNPJ argument as the
    // caller gave it, not the trimmed or fallback value.
    if (owner_->OnCalcPath) owner_->OnCalcPath(resultado, CNPJ, data);

    return ComDelimitador(resultado);
}

}  // namespace sat

/*
 * Add and AddStrings append and then call the owner's hook once per call; Take hands the lines out
 * by swap, leaving the buffer empty for the next batch.
 */
#include "sat/escpos/FiscalPosPrinterBuffer.h"

#include <utility>

namespace sat {

void TFiscalPosPrinterBuffer::Add(std::string linha) {
    linhas_.push_back(std::move(linha));
    if (onAdd_) onAdd_();
}

void TFiscalPosPrinterBuffer::AddStrings(const std::vector<std::string>& linhas) {
    linhas_.insert(linhas_.end(), linhas.begin(), linhas.end());
    if (onAdd_) onAdd_();
}

std::vector<std::string> TFiscalPosPrinterBuffer::Take() {
    std::vector<std::string> out;
    out.swap(linhas_);
    return out;
}

}  // namespace sat

/*
 * Ties the program to the Firebird client's OO API and turns its errors into exceptions. Master
 * and Util reach the client through ClientMaster, which loads the library on first use. A Status
 * wraps a fresh client status in a CheckStatusWrapper for calls to fill; Check then throws a
 * FirebirdError carrying the formatted text, the first error code and whether the connection was
 * lost. ParameterBlock feeds tags to the client's builder and checks each call at once.
 */
#include "data/firebird/detail/FirebirdApi.h"

#include "data/firebird/FirebirdError.h"
#include "data/firebird/detail/ClientLibrary.h"

namespace db::detail {

namespace {

bool CodeOfLostConnection(intptr_t code) {
    switch (code) {
        case isc_network_error:
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_net_connect_err:
        case isc_lost_db_connection:
        case isc_conn_lost:
        case isc_att_shutdown:
        case isc_shutdown:
        case isc_shutinprog:
        case isc_net_server_shutdown:
        case isc_bad_db_handle:
            return true;
        default:
            return false;
    }
}

// The first code often only says that a request failed; the cause may come later in the vector.
bool StatusOfLostConnection(const intptr_t* vector) {
    if (vector == nullptr) return false;
    for (std::size_t i = 0; vector[i] != isc_arg_end;) {
        if (vector[i] == isc_arg_gds && CodeOfLostConnection(vector[i + 1])) return true;
        // Status vector entries are a tag and a value, except cstring, which is a tag, a length
        // and a pointer, so the walk steps 3 there and 2 elsewhere.
        i += vector[i] == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

}  // namespace

Firebird::IMaster* Master() {
    return ClientMaster();
}

Firebird::IUtil* Util() {
    return Master()->getUtilInterface();
}

Status::Status() : status_(Master()->getStatus()), wrapper_(status_) {}

Status::~Status() {
    status_->dispose();
}

// Every Firebird error of the program passes through here.
void Check(Status& status) {
    Firebird::CheckStatusWrapper* w = status.get();
    if (!(w->getState() & Firebird::IStatus::STATE_ERRORS)) return;
    char buffer[2048];
    unsigned length = Util()->formatStatus(buffer, sizeof buffer, w);
    std::string text(buffer, length);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    const intptr_t* vector = w->getErrors();
    long code = (vector && vector[0] == isc_arg_gds) ? static_cast<long>(vector[1]) : 0;
    const bool lost = StatusOfLostConnection(vector);
    // Resetting the wrapper lets a Status that outlives the throw, such as ParameterBlock's
    // member, be used again without carrying the old error.
    w->init();
    throw FirebirdError(text.empty() ? "erro do Firebird" : text, code, lost);
}

ParameterBlock::ParameterBlock(unsigned kind) : builder_(nullptr) {
    builder_ = Util()->getXpbBuilder(&status_, kind, nullptr, 0);
    Check(status_);
}

ParameterBlock::~ParameterBlock() {
    if (builder_) builder_->dispose();
}

void ParameterBlock::Tag(unsigned char tag) {
    builder_->insertTag(&status_, tag);
    Check(status_);
}

void ParameterBlock::Int(unsigned char tag, int value) {
    builder_->insertInt(&status_, tag, value);
    Check(status_);
}

void ParameterBlock::String(unsigned char tag, const std::string& value) {
    builder_->insertString(&status_, tag, value.c_str());
    Check(status_);
}

unsigned ParameterBlock::Length() {
    unsigned n = builder_->getBufferLength(&status_);
    Check(status_);
    return n;
}

const unsigned char* ParameterBlock::Buffer() {
    const unsigned char* b = builder_->getBuffer(&status_);
    Check(status_);
    return b;
}

}  // namespace db::detail

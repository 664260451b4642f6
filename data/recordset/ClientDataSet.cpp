/*
 * Keeps a record set in memory. Fields are declared while it is closed, Open loads the provider's
 * rows into rows_, and edits go through the single buffer_ until Post moves them into rows_ with a
 * log position. Deleted rows move to deleted_, and ApplyUpdates sends every unapplied change to
 * the provider in log order. The applied flag then holds those changes until MergeChangeLog clears
 * them from the log or CancelApplied returns them for another attempt.
 */
#include "data/recordset/ClientDataSet.h"

#include <algorithm>

#include "data/firebird/FirebirdError.h"
#include "data/recordset/Connection.h"
#include "data/recordset/DataSetProvider.h"
#include "platform/core/Text.h"

namespace db {

void Abort() {
    throw EAbort();
}

TClientDataSet::TClientDataSet(std::string name) : name_(std::move(name)) {}

TClientDataSet::~TClientDataSet() = default;

// A field's index is the number of fields declared before it, which is also its slot in every
// Record's values. Names are compared without case, so 'Id' after 'ID' is refused.
TField& TClientDataSet::AddField(const std::string& name, TFieldType type, int size, unsigned flags) {
    if (Active())
        throw FirebirdError("não é possível acrescentar o campo '" + name + "' ao conjunto de dados aberto " +
                            name_);
    if (FindField(name)) throw FirebirdError("campo '" + name + "' repetido em " + name_);
    fields_.push_back(
        std::make_unique<TField>(*this, static_cast<int>(fields_.size()), name, type, size, flags));
    return *fields_.back();
}

// Linear, case-insensitive search; the first match wins, and a missing name gives null rather than
// an error.
TField* TClientDataSet::FindField(const std::string& name) const {
    for (const auto& f : fields_) {
        if (platform::EqualsNoCase(f->FieldName(), name)) return f.get();
    }
    return nullptr;
}

TField& TClientDataSet::FieldByName(const std::string& name) const {
    if (TField* f = FindField(name)) return *f;
    throw FirebirdError(name_ + ": campo '" + name + "' não encontrado");
}

// Replaces the whole parameter list with a copy of the provider query's list, values included.
void TClientDataSet::FetchParams() {
    if (!provider_) throw FirebirdError(name_ + ": sem provedor de dados");
    params_ = provider_->DataSet().Params();
}

// original starts equal to values and no field is marked assigned, so a fresh record shows no
// change until a field is set.
TClientDataSet::Record TClientDataSet::NewRecord() const {
    Record r;
    r.values.assign(fields_.size(), Value{});
    r.original = r.values;
    r.assigned.assign(fields_.size(), false);
    return r;
}

// An open set returns at once without reloading, so Close must come first to fetch again.
void TClientDataSet::Open() {
    if (Active()) return;
    if (!provider_) throw FirebirdError(name_ + ": sem provedor de dados");
    // Fields made up from the columns would carry neither the key that locates
    // a row nor the joined marks that keep a column unwritten.
    if (fields_.empty()) {
        throw FirebirdError(name_ +
                            ": nenhum campo declarado; declare os campos antes de abrir o conjunto de dados");
    }
    RowSet rows = provider_->Fetch(params_);
    // columnOf[f] holds the result column for field f. Extra columns are ignored, and a field with
    // no column throws before any row is loaded.
    std::vector<int> columnOf(fields_.size(), -1);
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        for (std::size_t c = 0; c < rows.columns.size(); ++c) {
            if (platform::EqualsNoCase(rows.columns[c].name, fields_[f]->FieldName())) {
                columnOf[f] = static_cast<int>(c);
                break;
            }
        }
        if (columnOf[f] < 0)
            throw FirebirdError(name_ + ": o campo '" + fields_[f]->FieldName() +
                                "' não está no resultado da consulta");
    }
    rows_.clear();
    deleted_.clear();
    rows_.reserve(rows.rows.size());
    for (std::vector<Value>& source : rows.rows) {
        Record r = NewRecord();
        for (std::size_t f = 0; f < fields_.size(); ++f) {
            // Values are normalized to the field type before original is copied, so a later Post
            // compares like with like and an untouched row stays Unmodified.
            r.values[f] = fields_[f]->Normalize(std::move(source[static_cast<std::size_t>(columnOf[f])]));
        }
        r.original = r.values;
        rows_.push_back(std::move(r));
    }
    state_ = TDataSetState::dsBrowse;
    // AfterScroll fires even when the result is empty.
    SetPosition(0);
    Scrolled();
}

// Unapplied changes are dropped as well; nothing is checked or sent.
void TClientDataSet::Close() {
    rows_.clear();
    deleted_.clear();
    buffer_ = Record{};
    state_ = TDataSetState::dsInactive;
    current_ = 0;
    eof_ = bof_ = true;
}

void TClientDataSet::CreateDataSet() {
    if (fields_.empty())
        throw FirebirdError(name_ + ": nenhum campo declarado para criar o conjunto de dados");
    // Close clears any earlier rows, and the browse state then makes the empty set active with no
    // provider involved.
    Close();
    state_ = TDataSetState::dsBrowse;
}

void TClientDataSet::EmptyDataSet() {
    CheckActive();
    rows_.clear();
    // Unlike navigation, this abandons a pending insert or edit instead of posting it.
    deleted_.clear();
    state_ = TDataSetState::dsBrowse;
    SetPosition(0);
}

void TClientDataSet::CheckActive() const {
    if (!Active()) throw FirebirdError(name_ + ": operação impossível com o conjunto de dados fechado");
}

// Every navigation passes through here, so a pending record is posted first, and BeforePost or a
// required-field error can surface from First or Next.
void TClientDataSet::CheckBrowseMode() {
    CheckActive();
    if (state_ == TDataSetState::dsInsert || state_ == TDataSetState::dsEdit) Post();
}

// The index is clamped: asking for 5 with 3 rows lands on 2. An empty set sets both eof_ and bof_.
void TClientDataSet::SetPosition(std::size_t index) {
    if (rows_.empty()) {
        current_ = 0;
        eof_ = bof_ = true;
        return;
    }
    current_ = std::min(index, rows_.size() - 1);
    eof_ = false;
    bof_ = false;
}

void TClientDataSet::Scrolled() {
    if (AfterScroll) AfterScroll(*this);
}

void TClientDataSet::First() {
    CheckBrowseMode();
    SetPosition(0);
    bof_ = true;
    Scrolled();
}

void TClientDataSet::Last() {
    CheckBrowseMode();
    SetPosition(rows_.empty() ? 0 : rows_.size() - 1);
    eof_ = true;
    Scrolled();
}

void TClientDataSet::Next() {
    CheckBrowseMode();
    // At the last row only eof_ changes: with 3 rows at index 2, current_ stays 2 and AfterScroll
    // does not fire. Prior does the same at index 0.
    if (rows_.empty() || current_ + 1 >= rows_.size()) {
        eof_ = true;
        return;
    }
    ++current_;
    bof_ = false;
    Scrolled();
}

void TClientDataSet::Prior() {
    CheckBrowseMode();
    if (rows_.empty() || current_ == 0) {
        bof_ = true;
        return;
    }
    --current_;
    eof_ = false;
    Scrolled();
}

bool TClientDataSet::Locate(const std::string& fieldName, const Value& value) {
    CheckBrowseMode();
    const TField& f = FieldByName(fieldName);
    // The search value is normalized like the stored values so the types match; a miss leaves the
    // position unchanged and fires no event.
    Value wanted = f.Normalize(value);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].values[static_cast<std::size_t>(f.Index())] == wanted) {
            SetPosition(i);
            Scrolled();
            return true;
        }
    }
    return false;
}

void TClientDataSet::Append() {
    CheckBrowseMode();
    buffer_ = NewRecord();
    buffer_.status = RecordStatus::Inserted;
    insertAtEnd_ = true;
    state_ = TDataSetState::dsInsert;
    NewRecordEvent();
}

void TClientDataSet::Insert() {
    CheckBrowseMode();
    buffer_ = NewRecord();
    buffer_.status = RecordStatus::Inserted;
    // Insert puts the new row before the current one at Post, or at the end when the set is empty;
    // Append always adds it at the end.
    insertAtEnd_ = rows_.empty();
    state_ = TDataSetState::dsInsert;
    NewRecordEvent();
}

void TClientDataSet::NewRecordEvent() {
    if (!OnNewRecord) return;
    try {
        OnNewRecord(*this);
    } catch (...) {
        // A refused record must leave nothing behind for the next navigation
        // or save to post; the refusal itself belongs to whoever appended.
        Cancel();
        throw;
    }
}

void TClientDataSet::Edit() {
    CheckActive();
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
    // Editing an empty set turns into Append. Otherwise buffer_ is a full copy of the current row,
    // including its status and log position.
    if (rows_.empty()) {
        Append();
        return;
    }
    buffer_ = rows_[current_];
    state_ = TDataSetState::dsEdit;
}

void TClientDataSet::Post() {
    CheckActive();
    if (state_ != TDataSetState::dsInsert && state_ != TDataSetState::dsEdit) return;
    // BeforePost runs before the required check; if either throws, the set stays in insert or edit
    // with buffer_ intact.
    if (BeforePost) BeforePost(*this);
    for (const auto& f : fields_) {
        if (!f->Required()) continue;
        const Value& value = buffer_.values[static_cast<std::size_t>(f->Index())];
        // An empty text is no value either: required columns must not be empty.
        const auto* text = std::get_if<std::string>(&value);
        if (db::IsNull(value) || (text != nullptr && IsStringType(f->DataType()) && text->empty())) {
            throw FirebirdError("O campo '" + f->FieldName() + "' precisa ter um valor");
        }
    }
    if (state_ == TDataSetState::dsInsert) {
        buffer_.logPosition = nextLogPosition_++;
        if (insertAtEnd_) {
            rows_.push_back(std::move(buffer_));
            current_ = rows_.size() - 1;
        } else {
            // current_ is unchanged, so it now points at the inserted row, and the old current row
            // moves down one place.
            rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(current_), std::move(buffer_));
        }
    } else {
        Record& row = rows_[current_];
        // An edit that changed nothing is discarded. Otherwise an Inserted row stays Inserted, a
        // row already in the log keeps its first log position, and applied is reset so the change
        // is sent again.
        if (buffer_.values != row.values) {
            if (buffer_.status == RecordStatus::Unmodified) buffer_.status = RecordStatus::Modified;
            if (buffer_.logPosition == 0) buffer_.logPosition = nextLogPosition_++;
            buffer_.applied = false;
            row = std::move(buffer_);
        }
    }
    buffer_ = Record{};
    state_ = TDataSetState::dsBrowse;
    SetPosition(current_);
    if (AfterPost) AfterPost(*this);
}

void TClientDataSet::Cancel() {
    if (state_ != TDataSetState::dsInsert && state_ != TDataSetState::dsEdit) return;
    buffer_ = Record{};
    state_ = TDataSetState::dsBrowse;
    // Outside insert or edit this does nothing and fires no event.
    SetPosition(current_);
}

void TClientDataSet::Delete() {
    CheckActive();
    // During an insert, Delete only cancels the new record; during an edit, the edit is cancelled
    // and the current row is then deleted.
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    Cancel();
    if (rows_.empty()) throw FirebirdError(name_ + ": operação impossível com o conjunto de dados vazio");
    Record row = std::move(rows_[current_]);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(current_));
    // A row that was inserted and never applied simply disappears, since the database never saw
    // it; any other row is logged as a deletion with a new position.
    if (row.status != RecordStatus::Inserted || row.applied) {
        row.status = RecordStatus::Deleted;
        row.logPosition = nextLogPosition_++;
        row.applied = false;
        deleted_.push_back(std::move(row));
    }
    // Deleting the last row moves to the new last row through the clamp.
    SetPosition(current_);
    Scrolled();
}

int TClientDataSet::ChangeCount() const {
    // Applied but unmerged changes are counted too, since only MergeChangeLog resets them.
    int count = static_cast<int>(deleted_.size());
    for (const Record& r : rows_) {
        if (r.status != RecordStatus::Unmodified) ++count;
    }
    return count;
}

int TClientDataSet::ApplyUpdates(int maxErrors, std::string* firstRefusal) {
    CheckBrowseMode();
    if (!provider_) throw FirebirdError(name_ + ": sem provedor de dados");
    std::vector<Record*> pending;
    for (Record& r : rows_) {
        // Only unapplied changes are gathered, so a second call after a failure resends only what
        // did not go through.
        if (r.status != RecordStatus::Unmodified && !r.applied) pending.push_back(&r);
    }
    for (Record& r : deleted_) {
        if (!r.applied) pending.push_back(&r);
    }
    // Log order replays the changes in the order they were made; an edited new row keeps its
    // insert's position.
    std::sort(pending.begin(), pending.end(),
              [](const Record* a, const Record* b) { return a->logPosition < b->logPosition; });
    int errors = 0;
    for (Record* r : pending) {
        try {
            provider_->ApplyRecord(*this, *r);
            r->applied = true;
        } catch (const ERecordRefused& e) {
            if (errors == 0 && firstRefusal != nullptr) *firstRefusal = e.what();
            ++errors;
            if (maxErrors >= 0 && errors > maxErrors) break;
        }
    }
    Connection* connection = provider_->DataSet().GetConnection();
    // With no connection or no open transaction the writes are final, so the log is merged now;
    // inside a transaction it waits for MergeChangeLog or CancelApplied.
    if (!connection || !connection->InTransaction()) MergeChangeLog();
    return errors;
}

// The current values become the new original, so later updates locate the row by what was just
// written.
void TClientDataSet::MergeRecord(Record& r) {
    r.original = r.values;
    r.assigned.assign(fields_.size(), false);
    r.status = RecordStatus::Unmodified;
    r.logPosition = 0;
    r.applied = false;
}

void TClientDataSet::MergeChangeLog() {
    for (Record& r : rows_) {
        if (r.applied) MergeRecord(r);
    }
    // Refused or unapplied records stay in the log for the next ApplyUpdates.
    std::erase_if(deleted_, [](const Record& r) { return r.applied; });
}

void TClientDataSet::CancelApplied() {
    // After a rollback nothing was kept, so every change must be sent again.
    for (Record& r : rows_) r.applied = false;
    for (Record& r : deleted_) r.applied = false;
}

const Value& TClientDataSet::FieldValue(int index) const {
    static const Value kNull;
    std::size_t i = static_cast<std::size_t>(index);
    // While a record is being edited or inserted, fields read the buffer. An empty or closed set
    // reads a shared default Value, and at() throws for an index outside the fields.
    if (state_ == TDataSetState::dsInsert || state_ == TDataSetState::dsEdit) return buffer_.values.at(i);
    if (rows_.empty() || state_ == TDataSetState::dsInactive) return kNull;
    return rows_[current_].values.at(i);
}

void TClientDataSet::SetFieldValue(int index, Value value) {
    if (state_ != TDataSetState::dsInsert && state_ != TDataSetState::dsEdit) {
        throw FirebirdError(name_ + ": o conjunto de dados não está em edição nem em inclusão");
    }
    std::size_t i = static_cast<std::size_t>(index);
    // assigned marks which fields were set since the buffer was made.
    buffer_.values.at(i) = std::move(value);
    buffer_.assigned[i] = true;
}

}  // namespace db

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/recordset/Field.h"
#include "data/recordset/Params.h"

namespace db {

class TDataSetProvider;
class TClientDataSet;

enum class TDataSetState { dsInactive, dsBrowse, dsInsert, dsEdit };

using TDataSetNotifyEvent = std::function<void(TClientDataSet&)>;

// Raised by Abort(): a before-post rule refusing the record.
class EAbort : public std::exception {
  public:
    const char* what() const noexcept override { return "Operação abortada"; }
};
[[noreturn]] void Abort();

// A client record set (Cds...): the rows in memory and the log of changes
// made to them since they were loaded or last applied. It owns its fields;
// the provider is linked, not owned, and must outlive it. Fields are declared
// once, in their fixed order, before the first Open.
class TClientDataSet {
  public:
    explicit TClientDataSet(std::string name = {});
    ~TClientDataSet();
    TClientDataSet(const TClientDataSet&) = delete;
    TClientDataSet& operator=(const TClientDataSet&) = delete;

    const std::string& Name() const { return name_; }

    // --- fields (declare while closed) ---
    TField& AddField(const std::string& name, TFieldType type, int size = 0, unsigned flags = kWrittenField);
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField& Field(int index) const { return *fields_.at(static_cast<std::size_t>(index)); }
    TField& FieldByName(const std::string& name) const;  // throws "campo 'x' não encontrado"
    TField* FindField(const std::string& name) const;

    // --- provider, parameters ---
    void SetProvider(TDataSetProvider* provider) { provider_ = provider; }
    TDataSetProvider* Provider() const { return provider_; }
    TParams& Params() { return params_; }
    TParam& ParamByName(const std::string& name) { return params_.ParamByName(name); }
    // Takes the parameter list (names and values) of the provider's query.
    void FetchParams();

    // --- opening ---
    void Open();           // loads every row through the provider; fields must be declared
    void Close();          // drops rows and change log
    void CreateDataSet();  // empty in-memory storage (no provider)
    void EmptyDataSet();   // drops rows and change log, stays open
    bool Active() const { return state_ != TDataSetState::dsInactive; }
    TDataSetState State() const { return state_; }

    // --- navigation (a pending insert or edit is posted first) ---
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const { return rows_.empty(); }
    int RecordCount() const { return static_cast<int>(rows_.size()); }
    int RecNo() const { return rows_.empty() ? 0 : static_cast<int>(current_) + 1; }
    bool Locate(const std::string& fieldName, const Value& value);

    // --- editing ---
    // A refusal of OnNewRecord (Abort or any error) cancels the new record and
    // is rethrown.
    void Append();
    void Insert();
    void Edit();
    void Post();  // runs BeforePost, checks required fields (null or empty text fails), logs the change
    void Cancel();
    void Delete();

    // --- change log ---
    int ChangeCount() const;
    // Applies the logged changes in log order through the provider; stops
    // after more than maxErrors refusals by the database (-1: never) and
    // returns their count, the first one's text in `firstRefusal` when given.
    // Any other error (a fault of the layer) is thrown.
    // Outside an explicit transaction the applied changes leave the log at
    // once; inside one they leave it by MergeChangeLog after the commit, or
    // stay there by CancelApplied after a rollback.
    int ApplyUpdates(int maxErrors, std::string* firstRefusal = nullptr);
    void MergeChangeLog();
    void CancelApplied();

    // --- events ---
    TDataSetNotifyEvent OnNewRecord;
    TDataSetNotifyEvent BeforePost;
    TDataSetNotifyEvent AfterPost;
    TDataSetNotifyEvent AfterScroll;

    // --- used by TField and the provider ---
    const Value& FieldValue(int index) const;
    void SetFieldValue(int index, Value value);

    enum class RecordStatus { Unmodified, Inserted, Modified, Deleted };
    struct Record {
        std::vector<Value> values;
        std::vector<Value> original;  // as loaded: locates the row for update and delete
        std::vector<bool> assigned;   // fields assigned since the record was appended
        RecordStatus status = RecordStatus::Unmodified;
        std::uint64_t logPosition = 0;
        bool applied = false;  // written, waiting for the commit
    };

  private:
    Record NewRecord() const;
    // Runs OnNewRecord; a refusal cancels the insert and reaches the caller.
    void NewRecordEvent();
    void CheckActive() const;
    void CheckBrowseMode();
    void Scrolled();
    void SetPosition(std::size_t index);
    void MergeRecord(Record& r);

    std::string name_;
    std::vector<std::unique_ptr<TField>> fields_;
    TDataSetProvider* provider_ = nullptr;
    TParams params_;
    TDataSetState state_ = TDataSetState::dsInactive;
    std::vector<Record> rows_;
    std::vector<Record> deleted_;
    Record buffer_;  // the record being inserted or edited
    bool insertAtEnd_ = true;
    std::size_t current_ = 0;
    bool eof_ = true;
    bool bof_ = true;
    std::uint64_t nextLogPosition_ = 1;
};

}  // namespace db

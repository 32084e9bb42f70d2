#pragma once
// The messages stages send their pipeline about the job they work on: what
// they learnt of it (names, sizes, pages, features of the document), what they
// wrote, and how printing goes. They reach the pipeline's control queue, by
// the auxiliary destination or by the default handling; the pipeline turns
// each into a change of its job record. None is pass-through unless it says so.

#include "foundation/Message.h"

#include <cstdint>
#include <string>
#include <vector>

// The job's spool file path or a name for it; the flag says that the name is
// the document's own title.
class JobNameMessage : public Message {
public:
    JobNameMessage(uint32_t sender_id, std::wstring text, bool flag)
        : Message(sender_id), text_(std::move(text)), flag_(flag) {}
    const std::wstring& get_text() const { return text_; }
    bool get_flag() const { return flag_; }

private:
    std::wstring text_;
    bool flag_;
};

// The document's owner.
class JobUserMessage : public Message {
public:
    JobUserMessage(uint32_t sender_id, std::wstring user)
        : Message(sender_id), user_(std::move(user)) {}
    const std::wstring& get_user() const { return user_; }

private:
    std::wstring user_;
};

// A PPD feature the document asks for: keyword and option, as narrow text.
class JobPSFeatureMessage : public Message {
public:
    JobPSFeatureMessage(uint32_t sender_id, std::string keyword, std::string option)
        : Message(sender_id), keyword_(std::move(keyword)), option_(std::move(option)) {}
    const std::string& get_keyword() const { return keyword_; }
    const std::string& get_option() const { return option_; }

private:
    std::string keyword_;
    std::string option_;
};

// A count a stage reports: the bytes of the job written so far, the pages of
// the document, or the pages printed.
class CountMessage : public Message {
public:
    CountMessage(uint32_t sender_id, int32_t count) : Message(sender_id), count_(count) {}
    int32_t get_count() const { return count_; }

private:
    int32_t count_;
};

// The bytes of the job's data: a spool file may pass 2 GiB.
class JobDataSizeMessage : public Message {
public:
    JobDataSizeMessage(uint32_t sender_id, int64_t size) : Message(sender_id), size_(size) {}
    int64_t get_count() const { return size_; }

private:
    int64_t size_;
};

class PageCountMessage : public CountMessage {
public:
    using CountMessage::CountMessage;
};

class JobPrintedPageCountMessage : public CountMessage {
public:
    using CountMessage::CountMessage;
};

// A preview file made for a page.
class NewPreviewPageMessage : public Message {
public:
    NewPreviewPageMessage(uint32_t sender_id, std::wstring path)
        : Message(sender_id), path_(std::move(path)) {}
    const std::wstring& get_path() const { return path_; }

private:
    std::wstring path_;
};

// A page file written, with the data block its writer attaches to it; the
// block stays with the message until a receiver takes it.
class NewHVFPageMessage : public Message {
public:
    NewHVFPageMessage(uint32_t sender_id, std::wstring path, std::vector<uint8_t> data)
        : Message(sender_id), path_(std::move(path)), data_(std::move(data)) {}
    const std::wstring& get_path() const { return path_; }
    int32_t get_data_size() const { return static_cast<int32_t>(data_.size()); }
    std::vector<uint8_t> take_data() { return std::move(data_); }

private:
    std::wstring path_;
    std::vector<uint8_t> data_;
};

// The printer stage's news: the flag is set when the printer still prints the
// job after the job's end was sent.
class JobPrintingMessage : public Message {
public:
    JobPrintingMessage(uint32_t sender_id, int32_t stage_id, bool flag)
        : Message(sender_id), stage_id_(stage_id), flag_(flag) {}
    int32_t get_stage_id() const { return stage_id_; }
    bool get_flag() const { return flag_; }

private:
    int32_t stage_id_;
    bool flag_;
};

// The document is separated (one plate per page).
class JobIsSeparatedMessage : public Message {
public:
    using Message::Message;
};

// The printer has the job and will report it printed later.
class JobPendingMessage : public Message {
public:
    using Message::Message;
};

// The printer stage gave up a manual-feed job.
class CancelManualFeedJobMessage : public Message {
public:
    using Message::Message;
};

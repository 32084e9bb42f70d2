#pragma once
// The profileSequenceDescType tag ('pseq'): one record per profile of a chain,
// with its maker, model, attributes, technology and two descriptions. A
// sequence only grows: reading appends to the records already held. A plain
// value; one thread at a time.

#include "iccDescription.h"

#include <array>
#include <cstdint>
#include <vector>

class iccEioBuffer;

class iccSequenceDesc {
public:
    enum class iccSequenceDescError { bad_tag = 0 };

    struct Record {
        uint32_t manufacturer;
        uint32_t model;
        std::array<uint32_t, 2> attributes; // high word first
        uint32_t technology;
        iccDescription manufacturer_description;
        iccDescription model_description;
    };

    // True when every record's descriptions read and the record was added; a
    // failed record does not stop the others. Records that run past the end of
    // the tag end the read with false.
    bool read(iccEioBuffer* buffer);
    bool write(iccEioBuffer* buffer) const;
    uint32_t encoded_size() const;

    bool add_record(uint32_t manufacturer, uint32_t model, uint32_t attributes_high,
                    uint32_t attributes_low, uint32_t technology,
                    const iccDescription& manufacturer_description,
                    const iccDescription& model_description);
    // The maker, model and attributes of a default header, technology 0 and two
    // default descriptions.
    bool add_default_record();

    size_t count() const { return records_.size(); }
    const Record& record(size_t index) const { return records_.at(index); }

private:
    bool read_records(iccEioBuffer& buffer);

    std::vector<Record> records_;
};

#pragma once
// The exceptions of the LUT and measurement classes. They carry nothing but
// their class and its fixed text, and are not part of the server's exception
// family: the classes that throw them catch them inside the same operation.

class vcException {
public:
    virtual ~vcException() = default;
    virtual const char* what() const;
};

// Tag data missing, unreadable, of a type the LUT does not take, or leaving
// the LUT not ready.
class vcIccProfileReadError : public vcException {
public:
    const char* what() const override;
};

// A CLUT that cannot be made, or a precision byte other than 1 or 2.
class vcIccProfileMiscError : public vcException {
public:
    const char* what() const override;
};

// What the library does not do, such as an 'mft' matrix applied to XYZ.
class vcIccProfileUnImpError : public vcException {
public:
    const char* what() const override;
};

// Counts that disagree with the colour spaces, or data that cannot be stored.
class vcDataError : public vcException {
public:
    const char* what() const override;
};

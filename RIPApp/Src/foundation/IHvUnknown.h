#pragma once
// The root of every interface shared between threads or handed across the
// plug-in boundary.
//
// Each interface has one name constant, a pointer to narrow text equal to its
// class name (IHvUnknown::interface_name, ...). An interface is asked for by
// passing a reference to such a pointer; the server's objects recognise
// "IHvUnknown" only by the identity of this program's own constant and every
// other name by its text.

class IHvUnknown {
public:
    // The constant points into an inline array, which has one address in the
    // whole program; a pointer to a string literal could differ between
    // translation units and fail the identity test.
    static constexpr char interface_name_text[] = "IHvUnknown";
    static constexpr const char* interface_name = interface_name_text;

    // The object's face for the named interface with one reference added, or
    // null (and no reference) when the object does not offer it.
    virtual void* QueryInterface(const char* const& name) = 0;
    virtual void AddRef() = 0;
    // Drops one reference; the object destroys itself at zero.
    virtual void Release() = 0;

protected:
    ~IHvUnknown() = default;
};

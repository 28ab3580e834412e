#pragma once

// Accessors of a value record: one virtual setter and a const and a non-const getter per field.
// Getters hand out copies (a shared pointer copy shares its pointee).

#define QV_RECORD_GETTERS(Type, Name, member)                                                      \
    virtual Type Get##Name() const { return member; }                                              \
    virtual Type Get##Name() { return member; }

#define QV_RECORD_ACCESSORS(Type, Name, member)                                                    \
    virtual void Set##Name(const Type& value) { member = value; }                                  \
    QV_RECORD_GETTERS(Type, Name, member)

// A field together with its accessors, declared where the record's accessor order equals its
// field order. The member is m_<Name>, initialised with the trailing arguments (none: value-init).
#define QV_RECORD_FIELD(Type, Name, ...)                                                           \
public:                                                                                            \
    QV_RECORD_ACCESSORS(Type, Name, m_##Name)                                                      \
protected:                                                                                         \
    Type m_##Name{__VA_ARGS__};                                                                    \
public:

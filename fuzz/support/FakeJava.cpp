/*
 * Imitates in plain C++ objects the part of the JNI that native code needs to read strings, maps,
 * collections and arrays. A Java value is an Obj on the heap of Java::Impl, and its address serves
 * as the jobject. Native code gets a method id from GetMethodID, which is the address of a
 * kMethods row, and the two Call entries pass it to Impl::Invoke to be run. The pending exception,
 * the local reference count and the count of taken strings live in Impl and are shared by the
 * table's functions. Objects are built through Java, used by the code under test, then checked and
 * freed together by Reset.
 */
#include "FakeJava.h"

#include "QVFramework/jni/CJniEnv.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>

namespace fuzzjava {

namespace {

// Stands in for the Java class of an object. Collection covers both the set that entrySet returns
// and the lists made by Java::List.
enum class Kind
{
    String,
    Map,
    Collection,
    Iterator,
    Entry,
    Array,
    Class,
    Throwable,
};

// One struct for all kinds; fields a kind doesn't use stay at their defaults. The jobjects inside
// are plain pointers into the same heap and own nothing.
struct Obj
{
    Kind kind;
    std::u16string text;                           // String
    std::vector<jobject> items;                    // Collection, Iterator, Array
    std::vector<std::pair<jobject, jobject>> map;  // Map; an Entry holds its one pair
    // Index of the item next will return; hasNext compares it with the size and leaves it alone.
    size_t pos = 0;                                // Iterator
    Kind of = Kind::String;                        // Class: what it is the class of
    std::string name;                              // Class, Throwable: the Java class name
};

// The address of a row is used as the jmethodID, so rows need static storage and must not move.
struct Method
{
    Kind on;
    const char* name;
    const char* signature;
};

// A new row also needs a branch in Invoke, which picks by name alone: a name without a branch
// yields null or false and no exception.
const Method kMethods[] = {
    {Kind::Map, "entrySet", "()Ljava/util/Set;"},
    {Kind::Map, "get", "(Ljava/lang/Object;)Ljava/lang/Object;"},
    {Kind::Collection, "iterator", "()Ljava/util/Iterator;"},
    {Kind::Iterator, "hasNext", "()Z"},
    {Kind::Iterator, "next", "()Ljava/lang/Object;"},
    {Kind::Entry, "getKey", "()Ljava/lang/Object;"},
    {Kind::Entry, "getValue", "()Ljava/lang/Object;"},
    {Kind::Class, "getName", "()Ljava/lang/String;"},
};

// References the code may hold at once: a loop that keeps one per element passes it soon.
const int kMaxLocalRefs = 64;

// Never returns, so callers may go on to use what they have just checked.
[[noreturn]] void Fault(const char* what)
{
    std::fprintf(stderr, "fake java: %s\n", what);
    __builtin_trap();
}

} // namespace

struct Java::Impl
{
    // Zeroed, so an entry the constructor doesn't fill stays null, and native code that calls it
    // stops there.
    JNINativeInterface_ table{};
    JNIEnv env{};
    JNIInvokeInterface_ invoke{};
    JavaVM vm{};
    // Holds pointers rather than the objects themselves, so an Obj keeps its address, which native
    // code has as a jobject, while the heap grows.
    std::deque<std::unique_ptr<Obj>> heap;
    jobject pending = nullptr;
    // Counts down in Invoke; 0 means no throw is planned.
    int throwAt = 0;
    // A plain count: Hand raises it and DeleteLocalRef lowers it. Objects made through
    // Java::String, Map, List or Array are not counted.
    int localRefs = 0;
    // Shared by the UTF-16 and the UTF-8 getters and their release calls.
    int heldChars = 0;

    // Ignores its argument and goes to the one instance, which is why GetEnv can pass null.
    static Impl& Of(JNIEnv*) { return *Java::Get().m_impl; }

    // Creates without counting a reference; only Hand does that, at the moment native code
    // receives the object.
    jobject New(Kind kind)
    {
        heap.emplace_back(new Obj());
        heap.back()->kind = kind;
        return reinterpret_cast<jobject>(heap.back().get());
    }
    // A new local reference handed to the code.
    jobject Hand(jobject o)
    {
        // Null is not counted here, just as DeleteLocalRef skips it, so the two stay in step.
        // Holding 64 references passes; the 65th stops the run.
        if (o && ++localRefs > kMaxLocalRefs)
            Fault("local references pile up (one kept per element?)");
        return o;
    }
    static Obj* Ptr(jobject o) { return reinterpret_cast<Obj*>(o); }
    // Called first by the entries the JNI forbids while an exception is pending. The release,
    // DeleteLocalRef and Exception functions leave it out, since native code needs them to clean
    // up in that state.
    void NotPending(const char* call)
    {
        if (pending)
        {
            std::fprintf(stderr, "fake java: %s called with an exception pending\n", call);
            __builtin_trap();
        }
    }
    Obj& Expect(jobject o, Kind kind, const char* call)
    {
        if (!o)
        {
            std::fprintf(stderr, "fake java: %s on null\n", call);
            __builtin_trap();
        }
        if (Ptr(o)->kind != kind)
        {
            std::fprintf(stderr, "fake java: %s on an object of the wrong class\n", call);
            __builtin_trap();
        }
        return *Ptr(o);
    }
    // The Throwable is not a local reference until ExceptionOccurred hands it out. ExceptionClear
    // only forgets the pointer; the object stays until Reset.
    void Throw(const char* javaClass)
    {
        pending = New(Kind::Throwable);
        Ptr(pending)->name = javaClass;
    }
    // Makes a new Class object at each call, so two classes of the same kind differ as pointers.
    // The kind stored in "of" decides which methods GetMethodID finds.
    jobject ClassOf(Kind kind, const char* name)
    {
        jobject c = New(Kind::Class);
        Ptr(c)->of = kind;
        Ptr(c)->name = name;
        return c;
    }
    // Dispatches one Java method call; false (with an exception pending) when it throws.
    bool Invoke(jobject obj, jmethodID id, va_list args, jobject& result, jboolean& flag)
    {
        NotPending("Call<Type>Method");
        const Method* m = reinterpret_cast<const Method*>(id);
        if (!m)
            Fault("Call<Type>Method with a null method id");
        Obj& self = Expect(obj, m->on, m->name);
        // Counts only calls that passed the checks above, hasNext and getName among them.
        // ThrowAtCall(1) makes the next call throw and ThrowAtCall(3) lets two through first;
        // having reached 0 it stays off, so each setting throws once.
        if (throwAt > 0 && --throwAt == 0)
        {
            Throw("java.util.ConcurrentModificationException");
            return false;
        }
        const std::string name = m->name;
        if (name == "entrySet")
        {
            // Only the set is counted as a reference here; each entry counts when next hands it
            // over.
            jobject set = New(Kind::Collection);
            for (const auto& e : self.map)
            {
                jobject entry = New(Kind::Entry);
                Ptr(entry)->map.push_back(e);
                Ptr(set)->items.push_back(entry);
            }
            result = Hand(set);
        }
        else if (name == "get")
        {
            jobject key = va_arg(args, jobject);
            for (const auto& e : self.map)
            {
                // A null key matches only a null key, and other keys are compared by text. The
                // first match wins if a key occurs twice. With no match the result stays null,
                // which looks the same as a stored null value, as in Java.
                const bool same = (!key && !e.first) || (key && e.first && Ptr(key)->kind == Kind::String &&
                                                         Ptr(e.first)->text == Ptr(key)->text);
                if (same)
                {
                    result = Hand(e.second);
                    break;
                }
            }
        }
        else if (name == "iterator")
        {
            jobject it = New(Kind::Iterator);
            // The iterator takes its own copy of the items and its own position, so several over
            // one collection don't disturb each other.
            Ptr(it)->items = self.items;
            result = Hand(it);
        }
        else if (name == "hasNext")
            flag = self.pos < self.items.size() ? JNI_TRUE : JNI_FALSE;
        else if (name == "next")
        {
            // With two items the third call throws; pos does not move, so further calls throw as
            // well.
            if (self.pos >= self.items.size())
            {
                Throw("java.util.NoSuchElementException");
                return false;
            }
            result = Hand(self.items[self.pos++]);
        }
        else if (name == "getKey")
            result = Hand(self.map[0].first);
        else if (name == "getValue")
            result = Hand(self.map[0].second);
        else if (name == "getName")
        {
            jobject s = New(Kind::String);
            for (char c : self.name)
                Ptr(s)->text.push_back(static_cast<char16_t>(c));
            result = Hand(s);
        }
        return true;
    }
};

namespace {

using Impl = Java::Impl;

// Succeeds on whichever thread asks and for any version, so Attach has nothing to add.
jint JNICALL GetEnv(JavaVM*, void** env, jint)
{
    *env = &Impl::Of(nullptr).env;
    return JNI_OK;
}

jint JNICALL Attach(JavaVM* vm, void** env, void*) { return GetEnv(vm, env, 0); }

jclass JNICALL GetObjectClass(JNIEnv* env, jobject obj)
{
    Impl& j = Impl::Of(env);
    j.NotPending("GetObjectClass");
    if (!obj)
        Fault("GetObjectClass on null");
    const Obj* o = Impl::Ptr(obj);
    return static_cast<jclass>(j.Hand(j.ClassOf(o->kind, o->kind == Kind::Throwable ? "" : "java.lang.Object")));
}

// Knows java/lang/Class alone, which is enough to look up getName. Any other name returns null
// with an exception the caller must clear before its next checked call.
jclass JNICALL FindClass(JNIEnv* env, const char* name)
{
    Impl& j = Impl::Of(env);
    j.NotPending("FindClass");
    if (std::strcmp(name, "java/lang/Class") == 0)
        return static_cast<jclass>(j.Hand(j.ClassOf(Kind::Class, "java.lang.Class")));
    j.Throw("java.lang.NoClassDefFoundError");
    return nullptr;
}

// The class's kind, the name and the signature must all match a row; a right name with a wrong
// signature throws, as in a real VM.
jmethodID JNICALL GetMethodID(JNIEnv* env, jclass cls, const char* name, const char* signature)
{
    Impl& j = Impl::Of(env);
    j.NotPending("GetMethodID");
    Obj& c = j.Expect(cls, Kind::Class, "GetMethodID");
    for (const Method& m : kMethods)
        if (m.on == c.of && std::strcmp(m.name, name) == 0 && std::strcmp(m.signature, signature) == 0)
            return reinterpret_cast<jmethodID>(const_cast<Method*>(&m));
    j.Throw("java.lang.NoSuchMethodError");
    return nullptr;
}

// If the method throws, result is still null. A caller can tell that from a null value only by
// checking for the exception.
jobject JNICALL CallObjectMethodV(JNIEnv* env, jobject obj, jmethodID id, va_list args)
{
    jobject result = nullptr;
    jboolean flag = JNI_FALSE;
    Impl::Of(env).Invoke(obj, id, args, result, flag);
    return result;
}

jboolean JNICALL CallBooleanMethodV(JNIEnv* env, jobject obj, jmethodID id, va_list args)
{
    jobject result = nullptr;
    jboolean flag = JNI_FALSE;
    Impl::Of(env).Invoke(obj, id, args, result, flag);
    return flag;
}

// Lowers the count but keeps the object, since a map, list or iterator may still point to it.
void JNICALL DeleteLocalRef(JNIEnv* env, jobject obj)
{
    if (obj)
        --Impl::Of(env).localRefs;
}

jboolean JNICALL ExceptionCheck(JNIEnv* env) { return Impl::Of(env).pending ? JNI_TRUE : JNI_FALSE; }

jthrowable JNICALL ExceptionOccurred(JNIEnv* env)
{
    Impl& j = Impl::Of(env);
    return static_cast<jthrowable>(j.Hand(j.pending));
}

void JNICALL ExceptionClear(JNIEnv* env) { Impl::Of(env).pending = nullptr; }

jstring JNICALL NewString(JNIEnv* env, const jchar* units, jsize length)
{
    Impl& j = Impl::Of(env);
    j.NotPending("NewString");
    jobject s = j.New(Kind::String);
    Impl::Ptr(s)->text.assign(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(length));
    return static_cast<jstring>(j.Hand(s));
}

jstring JNICALL NewStringUTF(JNIEnv* env, const char* bytes)
{
    Impl& j = Impl::Of(env);
    j.NotPending("NewStringUTF");
    jobject s = j.New(Kind::String);
    Impl::Ptr(s)->text = QVFramework::CJniEnv::Utf8ToUtf16(bytes);
    return static_cast<jstring>(j.Hand(s));
}

jsize JNICALL GetStringLength(JNIEnv* env, jstring s)
{
    Impl& j = Impl::Of(env);
    j.NotPending("GetStringLength");
    return static_cast<jsize>(j.Expect(s, Kind::String, "GetStringLength").text.size());
}

const jchar* JNICALL GetStringChars(JNIEnv* env, jstring s, jboolean* isCopy)
{
    Impl& j = Impl::Of(env);
    j.NotPending("GetStringChars");
    const std::u16string& text = j.Expect(s, Kind::String, "GetStringChars").text;
    // One unit more than the text, so an empty string too gives a readable, zero-terminated block.
    // A separate allocation of the exact size lets a memory checker notice reads beyond it.
    jchar* copy = new jchar[text.size() + 1];
    std::memcpy(copy, text.data(), text.size() * sizeof(jchar));
    copy[text.size()] = 0;
    if (isCopy)
        *isCopy = JNI_TRUE;
    ++j.heldChars;
    return copy;
}

void JNICALL ReleaseStringChars(JNIEnv* env, jstring, const jchar* chars)
{
    --Impl::Of(env).heldChars;
    delete[] chars;
}

// Java's modified UTF-8: each UTF-16 unit on its own, U+0000 as two bytes.
const char* JNICALL GetStringUTFChars(JNIEnv* env, jstring s, jboolean* isCopy)
{
    Impl& j = Impl::Of(env);
    j.NotPending("GetStringUTFChars");
    std::string out;
    for (char16_t u : j.Expect(s, Kind::String, "GetStringUTFChars").text)
    {
        // U+0000 fails this test and takes the two-byte branch as C0 80, so a zero inside the text
        // doesn't end the C string early.
        if (u != 0 && u < 0x80)
            out.push_back(static_cast<char>(u));
        else if (u < 0x800)
        {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
        else
        {
            // Surrogates are not joined: the pair D83D DE00 becomes ED A0 BD ED B8 80, six bytes
            // where standard UTF-8 has four.
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    char* copy = new char[out.size() + 1];
    std::memcpy(copy, out.c_str(), out.size() + 1);
    if (isCopy)
        *isCopy = JNI_TRUE;
    ++j.heldChars;
    return copy;
}

void JNICALL ReleaseStringUTFChars(JNIEnv* env, jstring, const char* chars)
{
    --Impl::Of(env).heldChars;
    delete[] chars;
}

jsize JNICALL GetArrayLength(JNIEnv* env, jarray a)
{
    Impl& j = Impl::Of(env);
    j.NotPending("GetArrayLength");
    return static_cast<jsize>(j.Expect(a, Kind::Array, "GetArrayLength").items.size());
}

jobject JNICALL GetObjectArrayElement(JNIEnv* env, jobjectArray a, jsize i)
{
    Impl& j = Impl::Of(env);
    j.NotPending("GetObjectArrayElement");
    Obj& arr = j.Expect(a, Kind::Array, "GetObjectArrayElement");
    if (i < 0 || static_cast<size_t>(i) >= arr.items.size())
    {
        j.Throw("java.lang.ArrayIndexOutOfBoundsException");
        return nullptr;
    }
    // Each element read counts as a local reference, so a loop over a long array must delete them
    // as it goes.
    return j.Hand(arr.items[static_cast<size_t>(i)]);
}

} // namespace

Java::Java() : m_impl(new Impl())
{
    JNINativeInterface_& t = m_impl->table;
    t.GetObjectClass = GetObjectClass;
    t.FindClass = FindClass;
    t.GetMethodID = GetMethodID;
    // Only the va_list forms are needed: in C++ the variadic CallObjectMethod and
    // CallBooleanMethod of jni.h forward to them.
    t.CallObjectMethodV = CallObjectMethodV;
    t.CallBooleanMethodV = CallBooleanMethodV;
    t.DeleteLocalRef = DeleteLocalRef;
    t.ExceptionCheck = ExceptionCheck;
    t.ExceptionOccurred = ExceptionOccurred;
    t.ExceptionClear = ExceptionClear;
    t.NewString = NewString;
    t.NewStringUTF = NewStringUTF;
    t.GetStringLength = GetStringLength;
    t.GetStringChars = GetStringChars;
    t.ReleaseStringChars = ReleaseStringChars;
    t.GetStringUTFChars = GetStringUTFChars;
    t.ReleaseStringUTFChars = ReleaseStringUTFChars;
    t.GetArrayLength = GetArrayLength;
    t.GetObjectArrayElement = GetObjectArrayElement;
    m_impl->env.functions = &t;
    m_impl->invoke.GetEnv = fuzzjava::GetEnv;
    m_impl->invoke.AttachCurrentThread = Attach;
    m_impl->vm.functions = &m_impl->invoke;
}

Java& Java::Get()
{
    // Nothing run inside this lambda may reach Impl::Of, which would enter Get again while the
    // static is still being initialised.
    static Java* java = [] {
        Java* j = new Java(); // for the process, as the VM would be
        QVFramework::CJniEnv::setJavaVM(&j->m_impl->vm);
        return j;
    }();
    return *java;
}

JNIEnv* Java::Env() { return &m_impl->env; }

jstring Java::String(const std::u16string& units)
{
    jobject s = m_impl->New(Kind::String);
    Impl::Ptr(s)->text = units;
    return static_cast<jstring>(s);
}

jstring Java::Text(const std::string& bytes)
{
    if (bytes == "~")
        return nullptr;
    if (!bytes.empty() && bytes[0] == '\x01')
    {
        // The bytes 01 3D D8 give the single unit D83D, a lone surrogate. An odd byte at the end
        // is dropped.
        std::u16string raw((bytes.size() - 1) / 2, u'\0');
        // The casts to unsigned char keep bytes from 0x80 up from being sign-extended into the
        // other half of the unit.
        for (size_t i = 0; i < raw.size(); ++i)
            raw[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[1 + 2 * i]) |
                                           (static_cast<unsigned char>(bytes[2 + 2 * i]) << 8));
        return String(raw);
    }
    return String(QVFramework::CJniEnv::Utf8ToUtf16(bytes));
}

// Entries keep their order, and duplicate or null keys are kept too. Keys and values must come
// from this Java and be no older than the last Reset.
jobject Java::Map(const std::vector<std::pair<jobject, jobject>>& entries)
{
    jobject m = m_impl->New(Kind::Map);
    Impl::Ptr(m)->map = entries;
    return m;
}

jobject Java::List(const std::vector<jobject>& items)
{
    jobject l = m_impl->New(Kind::Collection);
    Impl::Ptr(l)->items = items;
    return l;
}

jobjectArray Java::Array(const std::vector<jobject>& items)
{
    jobject a = m_impl->New(Kind::Array);
    Impl::Ptr(a)->items = items;
    return static_cast<jobjectArray>(a);
}

void Java::ThrowAtCall(int n) { m_impl->throwAt = n; }

void Java::Reset()
{
    // A native method that returns with an exception pending throws it into Java.
    if (m_impl->pending)
        Fault("returned to Java with an exception pending");
    // Tests for any value but 0, so a string released twice, which leaves -1, is caught as well as
    // one never released.
    if (m_impl->heldChars != 0)
        Fault("string characters taken and not released");
    // A countdown the last run didn't use up must not make a call throw in the next.
    m_impl->throwAt = 0;
    m_impl->localRefs = 0;
    // Every jobject made so far dangles from here on. The pending pointer can't, as it was found
    // null above.
    m_impl->heap.clear();
}

} // namespace fuzzjava

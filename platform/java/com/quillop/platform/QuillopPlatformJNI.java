package com.quillop.platform;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.CountDownLatch;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * The app's Java side as the native library sees it: the static methods it
 * calls, the three native callbacks, and the controls a host uses to set its
 * behaviour (answers per action id, login and pay results delivered from Java
 * threads after a delay, failures on demand, and a log of every call).
 */
public final class QuillopPlatformJNI {
    private QuillopPlatformJNI() {}

    // Registered by the native library.
    public static native void onLoginBack(int code, String text);
    public static native void onPayBack(int code, String text);
    public static native String onEvent(int code, String text);

    private static final Object lock = new Object();
    private static final Map<Integer, String> answers = new HashMap<>();
    private static final Set<Integer> failingActions = new HashSet<>();
    private static final List<String> calls = new ArrayList<>();
    private static final List<String> eventAnswers = new ArrayList<>();
    private static final List<String> errors = new ArrayList<>();
    private static int loginCode;
    private static String loginText;
    private static int loginDelayMs;
    private static int payCode;
    private static String payText;
    private static int payDelayMs;
    private static int pending;

    static {
        reset();
    }

    // ---- the methods the native library calls ----

    public static void login(boolean flag) {
        record("login", flag);
        final int code;
        final String text;
        final int delay;
        synchronized (lock) {
            code = loginCode;
            text = loginText;
            delay = loginDelayMs;
        }
        deliver(delay, () -> onLoginBack(code, text));
    }

    public static void logout(boolean flag) {
        record("logout", flag);
    }

    public static void autoLogin() {
        record("autoLogin");
    }

    /** Success answers with the configured text, or with the goods of the request. */
    public static void pay(String goods) {
        record("pay", goods);
        final int code;
        final String configured;
        final int delay;
        synchronized (lock) {
            code = payCode;
            configured = payText;
            delay = payDelayMs;
        }
        final String goodsId = field(goods, "goodsid");
        if (code == 1) {
            final String text = configured != null ? configured : payAnswer(goods);
            deliver(delay, () -> onPayBack(1, text));
        } else {
            final String text = configured != null ? configured : "pay failed";
            // A failed purchase: the failure code, then event 0 with the goods id.
            deliver(delay, () -> {
                onPayBack(code, text);
                answered(onEvent(0, goodsId));
            });
        }
    }

    /** The configured answer for the id (null when set so), "" when none. */
    public static String action(int id, String arg) {
        record("action", id, arg);
        synchronized (lock) {
            if (failingActions.contains(id)) throw new IllegalStateException("action " + id + " fails on demand");
            return answers.containsKey(id) ? answers.get(id) : "";
        }
    }

    // ---- the host's controls ----

    public static void reset() {
        synchronized (lock) {
            answers.clear();
            failingActions.clear();
            calls.clear();
            eventAnswers.clear();
            errors.clear();
            loginCode = 1;
            loginText = "{}";
            loginDelayMs = 0;
            payCode = 1;
            payText = null;
            payDelayMs = 0;
        }
    }

    public static void setAnswer(int id, String answer) {
        synchronized (lock) {
            answers.put(id, answer);
        }
    }

    /** While set, action(id, ...) throws. */
    public static void setActionFails(int id, boolean fails) {
        synchronized (lock) {
            if (fails) failingActions.add(id);
            else failingActions.remove(id);
        }
    }

    /** What login(...) delivers: onLoginBack(code, text) after delayMs. */
    public static void setLoginResult(int code, String text, int delayMs) {
        synchronized (lock) {
            loginCode = code;
            loginText = text;
            loginDelayMs = delayMs;
        }
    }

    /** What pay(...) delivers after delayMs: code 1 succeeds; text null means the default text. */
    public static void setPayResult(int code, String text, int delayMs) {
        synchronized (lock) {
            payCode = code;
            payText = text;
            payDelayMs = delayMs;
        }
    }

    public static void postLoginBack(int code, String text, int delayMs) {
        deliver(delayMs, () -> onLoginBack(code, text));
    }

    public static void postPayBack(int code, String text, int delayMs) {
        deliver(delayMs, () -> onPayBack(code, text));
    }

    /** onEvent's answer is kept (see eventAnswers). */
    public static void postEvent(int code, String text, int delayMs) {
        deliver(delayMs, () -> answered(onEvent(code, text)));
    }

    /**
     * onEvent(code, "<thread>:<n>") perThread times from each of threads Java
     * threads started together; returns once all are done.
     */
    public static int burst(int threads, int perThread, int code) throws InterruptedException {
        final CountDownLatch start = new CountDownLatch(1);
        List<Thread> started = new ArrayList<>();
        for (int t = 0; t < threads; t++) {
            final int thread = t;
            Thread th = new Thread(() -> {
                try {
                    start.await();
                    for (int n = 0; n < perThread; n++) onEvent(code, thread + ":" + n);
                } catch (Throwable e) {
                    error(e);
                }
            }, "platform-burst-" + t);
            th.setDaemon(true);
            th.start();
            started.add(th);
        }
        start.countDown();
        for (Thread th : started) th.join();
        return threads * perThread;
    }

    /** Waits until every delivery has run; false on time-out. */
    public static boolean awaitIdle(int timeoutMs) throws InterruptedException {
        long end = System.currentTimeMillis() + timeoutMs;
        synchronized (lock) {
            while (pending > 0) {
                long left = end - System.currentTimeMillis();
                if (left <= 0) return false;
                lock.wait(left);
            }
            return true;
        }
    }

    public static String[] callLog() {
        synchronized (lock) {
            return calls.toArray(new String[0]);
        }
    }

    /** onEvent's answers to the posted events and failed purchases; "null" for a null answer. */
    public static String[] eventAnswers() {
        synchronized (lock) {
            return eventAnswers.toArray(new String[0]);
        }
    }

    /** What went wrong on the delivery threads (e.g. a native not registered). */
    public static String[] errors() {
        synchronized (lock) {
            return errors.toArray(new String[0]);
        }
    }

    // ---- helpers ----

    private static void record(String name, Object... args) {
        StringBuilder b = new StringBuilder(name).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) b.append(',');
            b.append(args[i]);
        }
        b.append(')');
        synchronized (lock) {
            calls.add(b.toString());
        }
    }

    private static void answered(String answer) {
        synchronized (lock) {
            eventAnswers.add(answer == null ? "null" : answer);
        }
    }

    private static void error(Throwable e) {
        synchronized (lock) {
            errors.add(e.toString());
        }
    }

    private static void deliver(int delayMs, Runnable call) {
        synchronized (lock) {
            pending++;
        }
        Thread th = new Thread(() -> {
            try {
                if (delayMs > 0) Thread.sleep(delayMs);
                call.run();
            } catch (Throwable e) {
                error(e);
            } finally {
                synchronized (lock) {
                    pending--;
                    lock.notifyAll();
                }
            }
        }, "platform-delivery");
        th.setDaemon(true);
        th.start();
    }

    // A top-level number or string field of the compact request JSON, as text.
    private static String field(String json, String key) {
        if (json == null) return "";
        Matcher m = Pattern.compile("\"" + key + "\":(\"((?:[^\"\\\\]|\\\\.)*)\"|-?[0-9.eE+-]+)").matcher(json);
        if (!m.find()) return "";
        return m.group(2) != null ? m.group(2) : m.group(1);
    }

    private static String payAnswer(String goods) {
        String id = field(goods, "goodsid");
        String count = field(goods, "goodscount");
        String name = field(goods, "goodsname");
        return "{\"goodsid\":" + (id.isEmpty() ? "0" : id) + ",\"goodscount\":" + (count.isEmpty() ? "0" : count)
            + ",\"goodsname\":\"" + name + "\"}";
    }
}
